#pragma once
// The contacts screens' fixture: the signed-in doctor ("10086", 王示例, IM "did_10086") with
// the application's IM client on an in-process hub, a fake API server, a manual clock at
// Friday 2025-03-14 09:30, and a navigation stack hosted in a window.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Account/DoctorInfo.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace contacts_test {

inline constexpr double kNow = 1741915800;
inline constexpr const char* kDoctorIm = "did_10086";

class ContactsScreenTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock{kNow};
  testing_support::FakeApiServer server;
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client = services::im::Client::create(hub->connect());
  std::optional<testing_support::AppHarness> harness{std::in_place};
  std::shared_ptr<ui::NavigationController> navigation;

  ContactsScreenTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
    services::im::Client::setShared(client);
    EXPECT_FALSE(client->registerSDK("clinic#doctors", "apns").has_value());
    openAccount(kDoctorIm);
    bool done = false;
    client->asyncLogin(kDoctorIm, std::string("pw-") + kDoctorIm, [&](base::Value, std::optional<services::im::Error>) {
      done = true;
    });
    base::RunLoop::main().runPending();
    EXPECT_TRUE(done);
    signIn({});
  }
  ~ContactsScreenTest() override {
    net::HttpClient::shared().cancelAll();
    harness.reset();
    services::im::Client::setShared(nullptr);
  }

  void openAccount(const std::string& username) {
    if (!hub->hasAccount(username)) {
      EXPECT_FALSE(hub->createAccount(username, "pw-" + username).has_value());
    }
  }

  // The doctor's record: the fixture's doctor with `fields` over it.
  static void signIn(const base::Value& fields) {
    base::Value record = {{"pid", "10086"}, {"isjob", "1"}, {"realname", "王示例"}, {"huanxin_username", kDoctorIm}};
    if (fields.is_object()) record.update(fields);
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(record));
  }

  // Hosts `root` at the bottom of a navigation stack.
  void host(const std::shared_ptr<ui::ViewController>& root) {
    navigation = ZVNavigationController::create(root);
    harness->host(navigation);
    settle();
  }
  // Hosts `screen` pushed over a plain root.
  void push(const std::shared_ptr<ui::ViewController>& screen) {
    host(ui::ViewController::create());
    navigation->pushViewController(screen, false);
    settle();
  }

  void settle() { harness->settle(); }

  std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }

  static std::shared_ptr<ui::TableView> firstTable(const std::shared_ptr<ui::View>& root) {
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(root)) return table;
    for (const auto& view : root->subviews())
      if (auto table = firstTable(view)) return table;
    return nullptr;
  }
  // The one alert standing, as "title|message"; "" for none.
  std::string alert() const {
    const auto alerts = harness->alerts();
    return alerts.empty() ? std::string() : alerts.back()->title() + "|" + alerts.back()->message();
  }
};

inline constexpr const char* kAddRoute = "index.interface.php?a=dcFriend&m=friend_add";
inline constexpr const char* kRelationRoute = "index.interface.php?a=chat&m=getRelation";
inline constexpr const char* kRowRoute = "index.interface.php?a=doctor&m=doctor_row";
}  // namespace contacts_test
