#pragma once
// Starts of the application one after another on one install, as the doctor meets them: a
// log-in on the log-in screen, then new processes on the same home (a new IM client on the
// same service each time), with what the earlier run left on disk.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShellFixture.h"
#include "Shell/ZVTabBarController.h"
#include "support/FakeApiServer.h"
#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

namespace shell_test {

inline constexpr const char* kGroupRoute = "index.interface.php?a=chat&m=groupInit";

// The log-in reply's doctor `pid`, whose IM account is "im_<pid>" with the password "pw-im_<pid>".
inline base::Value doctor(const std::string& pid, const std::string& phone) {
  return {{"pid", pid},          {"isjob", "1"},   {"isdoctor", 1},         {"realname", "李医生"},
          {"phone", phone},      {"photo", ""},    {"huanxin_username", "im_" + pid},
          {"huanxin_password", "pw-im_" + pid}};
}

class RelaunchTest : public ShellTest {
 protected:
  RelaunchTest() {
    markGuideSeen();
    server.on(kGroupRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}));
    for (const char* pid : {"10086", "10010"})
      EXPECT_FALSE(hub->createAccount(std::string("im_") + pid, std::string("pw-im_") + pid));
  }

  void answerLogin(const base::Value& data) {
    server.on(kLoginRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "登录成功"}, {"data", data}}));
  }

  bool shellIsRoot() const {
    return std::dynamic_pointer_cast<ZVTabBarController>(delegate->window()->rootViewController()) != nullptr;
  }

  // The log-in screen stands (an alert may say why); logs in there as a user would, once a
  // message the screen before left (one that goes by itself) has gone.
  void logIn(const std::string& phone, const std::string& password = "demo1234") {
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录") && !harness->find<ui::ProgressHUD>(); }));
    while (!harness->alerts().empty()) ASSERT_TRUE(harness->pressAlertButton("确定"));
    ASSERT_TRUE(harness->fillField(0, phone)) << harness->lastError();
    ASSERT_TRUE(harness->fillField(1, password)) << harness->lastError();
    ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot() || !harness->alerts().empty(); }));
  }

  // A new process: a new IM client on the same service, as the application makes it.
  void startAgain() {
    client = services::im::Client::create(hub->connect());
    services::im::Client::setShared(client);
    ASSERT_TRUE(relaunch());
  }

  // The first log-in of 13800000000 (pid 10086) on this home, through the log-in screen.
  void firstLogIn() {
    answerLogin(doctor("10086", "13800000000"));
    startAgain();
    ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
    ASSERT_TRUE(shellIsRoot());
    ASSERT_TRUE(harness->runUntil([&] { return client->rememberedUsername() == "im_10086"; }));
  }
};

}  // namespace shell_test
