#pragma once
// The log-in screen in its navigation stack in a key window, against a fake API server
// and an IM hub of its own that knows the doctor's IM account.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/LoginViewController.h"
#include "Shell/ZVTabBarController.h"
#include "Tool/ZVNavigationController.h"
#include "base/Value.h"
#include "net/HttpClient.h"
#include "services/Analytics.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

namespace login_test {

inline constexpr const char* kLoginRoute = "club/doctorApp.interface.php?command=login";
inline constexpr const char* kGroupRoute = "index.interface.php?a=chat&m=groupInit";
inline constexpr const char* kImUser = "im_10086";
inline constexpr const char* kImPassword = "im-secret";

// A log-in reply's data as the server sends it: every field of the doctor.
inline base::Value doctorData(const std::string& pid = "10086", const std::string& imUser = kImUser) {
  return {{"hosp_level", "三甲"},
          {"hospital", "协和医院"},
          {"isdoctor", 1},
          {"isjob", "1"},
          {"job", "主任医师"},
          {"photo", ""},
          {"realname", "李医生"},
          {"subject", "12"},
          {"synopsis", "心内科"},
          {"approveid", "7"},
          {"cored", 3},
          {"count", 4},
          {"medal", 5},
          {"pid", pid},
          {"phone", "13800000000"},
          {"unreplySubject", "2"},
          {"huanxin_username", imUser},
          {"huanxin_password", kImPassword},
          {"h_num", "9"},
          {"stat", 1.5},
          {"points", "120"},
          {"subjectName", "心内科"},
          {"profession", "内科"},
          {"school", "医科大学"},
          {"username", "lidoc"},
          {"xiaozhan", {{"dati", 1}, {"yuyue", 0}, {"phone", 1}, {"family", 0}, {"iszj", 1}}}};
}

class LoginTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client;
  std::optional<testing_support::AppHarness> harness{std::in_place};

  LoginTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClubHostURL", server.baseURL() + "club/"}});
    client = services::im::Client::create(hub->connect());
    EXPECT_FALSE(client->registerSDK("clinic#doctor", "apns_doctor").has_value());
    services::im::Client::setShared(client);
    EXPECT_FALSE(hub->createAccount(kImUser, kImPassword).has_value());
    answerLogin({{"code", 0}, {"msg", "登录成功"}, {"data", doctorData()}});
    server.on(kGroupRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}));
  }

  ~LoginTest() override {
    net::HttpClient::shared().cancelAll();
    harness.reset();
    services::im::Client::setShared(nullptr);
  }

  // What a log-out leaves of the IM session: none, so the next log-in can open one.
  void logOffIm() {
    bool done = false;
    client->asyncLogoff(true, [&](std::optional<services::im::Error>) { done = true; });
    ASSERT_TRUE(harness->runUntil([&] { return done; }));
  }

  void answerLogin(const base::Value& reply) { server.on(kLoginRoute, testing_support::FakeReply::json(reply)); }

  // A new log-in screen at the root of the key window, as start-up puts it there.
  std::shared_ptr<LoginViewController> openLogin() {
    auto login = std::make_shared<LoginViewController>();
    harness->host(ZVNavigationController::create(login));
    // The remembered avatar arrives decoded.
    EXPECT_TRUE(harness->waitForPictures());
    return login;
  }

  void fill(const std::string& phone, const std::string& password) {
    ASSERT_TRUE(harness->fillField(0, phone)) << harness->lastError();
    ASSERT_TRUE(harness->fillField(1, password)) << harness->lastError();
  }

  std::shared_ptr<ui::ViewController> root() const { return harness->window()->rootViewController(); }
  bool shellIsRoot() const { return std::dynamic_pointer_cast<ZVTabBarController>(root()) != nullptr; }

  // The standing alert's title and message, or nothing.
  std::optional<std::pair<std::string, std::string>> alert() const {
    auto alerts = harness->alerts();
    if (alerts.empty()) return std::nullopt;
    return std::pair{alerts.back()->title(), alerts.back()->message()};
  }

  bool waitForAlert() {
    return harness->runUntil([&] { return !harness->alerts().empty(); });
  }

  // On the password recovery that a log-in screen pushed: a new password for `phone`, which
  // the server accepts; the recovery then closes and hands the phone back.
  void recoverPassword(const std::string& phone) {
    server.on("club/doctorApp.interface.php?command=backPwd", testing_support::FakeReply::json({{"code", 0}}));
    const auto depth = harness->navigationStack().size();
    ASSERT_TRUE(harness->runUntil([&] { return harness->fillField(0, phone); })) << harness->lastError();
    ASSERT_TRUE(harness->fillField(1, "123456")) << harness->lastError();
    ASSERT_TRUE(harness->fillField(2, "newpass1")) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return harness->tap("重置密码"); })) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return harness->navigationStack().size() == depth - 1; }));
    for (auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
  }

  bool loadingGone(const std::shared_ptr<LoginViewController>& login) {
    return harness->runUntil([&] { return ui::ProgressHUD::allHUDsForView(login->view()).empty(); });
  }
};

// The analytics events sent since `before` of them had been.
inline std::vector<std::string> eventsSince(std::size_t before) {
  auto all = services::Analytics::shared()->events();
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
}

inline bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace login_test
