#pragma once
// A fresh install for the start-up tests: a sandbox, a fake API server answering the
// version check with the installed version, the application's IM client on a hub of its
// own, and a harness that launches AppDelegate (again, as a new process, when asked).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Account/DoctorInfo.h"
#include "Shell/AppDelegate.h"
#include "Tool/ApiSessionManager.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "net/HttpClient.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace shell_test {

inline constexpr const char* kVersion = "2.3.0";
inline constexpr const char* kVersionRoute = "club/doctorApp.interface.php?command=update_versions_ios";
inline constexpr const char* kStoreURL = "http://127.0.0.1:9/store/doctor";

class ShellTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client;
  std::optional<testing_support::AppHarness> harness{std::in_place};
  std::shared_ptr<AppDelegate> delegate;

  ShellTest() {
    settings(base::Value::object());
    answerVersion({{"code", 0}, {"currentVersion", kVersion}, {"versionInfo", "修复问题"}, {"isforceUpdate", 0}});
    client = services::im::Client::create(hub->connect());
    // Registered as an earlier launch left it; the launch registers it again.
    EXPECT_FALSE(client->registerSDK("clinic#earlier", "apns_earlier").has_value());
    services::im::Client::setShared(client);
  }

  ~ShellTest() override {
    net::HttpClient::shared().cancelAll();
    harness.reset();
    services::im::Client::setShared(nullptr);
  }

  // The test's settings over Info.json: the fake server, a known version and store page.
  void settings(base::Value extra) {
    base::Value all = {{"APIBaseURL", server.baseURL()},
                       {"ClubHostURL", server.baseURL() + "club/"},
                       {"CFBundleShortVersionString", kVersion},
                       {"AppStoreURL", kStoreURL}};
    for (auto& [key, value] : extra.items()) all[key] = value;
    sandbox.setSettings(all);
  }

  void answerVersion(const base::Value& reply) { server.on(kVersionRoute, testing_support::FakeReply::json(reply)); }

  bool launch(const base::Value& options = base::Value::object()) {
    delegate = std::make_shared<AppDelegate>();
    return harness->launch(delegate, options);
  }

  // A new process on the same install: the application starts from nothing, the files stay.
  bool relaunch() {
    net::HttpClient::shared().cancelAll();
    harness.reset();
    harness.emplace();
    return launch();
  }

  // Lets the version check's reply arrive and be handled.
  void finishVersionCheck() {
    ASSERT_TRUE(harness->runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
    base::RunLoop::main().runPending();
  }

  static void signInDoctor() {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isjob", "1"}, {"realname", "李医生"}}));
  }

  static void markGuideSeen() {
    base::UserDefaults::standard().setBool(true, kVersion);
    base::UserDefaults::standard().synchronize();
  }

  // Signs the application's IM client in as `username` (the hub opens the account).
  void signInIm(const std::string& username) {
    if (!hub->hasAccount(username)) {
      ASSERT_FALSE(hub->createAccount(username, "pw-" + username).has_value());
    }
    bool done = false;
    client->asyncLogin(username, "pw-" + username, [&](base::Value, std::optional<services::im::Error> error) {
      EXPECT_FALSE(error.has_value());
      done = true;
    });
    ASSERT_TRUE(harness->runUntil([&] { return done; }));
  }
};

inline constexpr const char* kLoginRoute = "club/doctorApp.interface.php?command=login";
}  // namespace shell_test
