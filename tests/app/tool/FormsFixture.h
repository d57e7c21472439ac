#pragma once
// Screens of any subsystem over a fake API server, as the tables of forms need them: a
// sandbox whose settings point at the server, a reachable network, a manual clock, and a
// navigation stack in a key window that the screen under test is pushed on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Account/DoctorInfo.h"
#include "Tool/ZVNavigationController.h"
#include "base/Reachability.h"
#include "base/Value.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace tool_test {

inline constexpr double kNow = 1741915800;  // 2025-03-14 09:30 in Shanghai
inline constexpr const char* kPid = "10086";

class FormsFixture {
 public:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{kNow};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::NavigationController> navigation;

  FormsFixture() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClubHostURL", server.baseURL() + "club/"}});
    base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
  }
  ~FormsFixture() {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  // A certified doctor, pid "10086", with `fields` over the record.
  static void signIn(const base::Value& fields = base::Value::object()) {
    base::Value record = {{"pid", kPid}, {"isjob", "1"}, {"isdoctor", 1}, {"realname", "王医生"}};
    record.update(fields);
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(record));
  }

  // Pushes `screen` over a plain root and lets it load.
  void push(const std::shared_ptr<ui::ViewController>& screen) {
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    settle();
    navigation->pushViewController(screen, false);
    settle();
  }
  void settle() { harness.settle(); }
  void fill(const std::string& text) { ASSERT_TRUE(harness.fillField(0, text)) << harness.lastError(); }
  void tap(const std::string& target) {
    ASSERT_TRUE(harness.tap(target)) << harness.lastError();
    settle();
  }
  void tap(const std::shared_ptr<ui::View>& target) {
    ASSERT_TRUE(harness.tap(target)) << harness.lastError();
    settle();
  }
  void tapSave() { tap(harness.findPicture("save_btn")); }
  std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }

  // The first view of class T on the top screen, shown or hidden.
  template <typename T>
  std::shared_ptr<T> firstOnTop() const {
    std::function<std::shared_ptr<T>(const std::shared_ptr<ui::View>&)> first =
        [&](const std::shared_ptr<ui::View>& view) -> std::shared_ptr<T> {
      if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
      for (const auto& subview : view->subviews())
        if (auto found = first(subview)) return found;
      return nullptr;
    };
    return first(top()->view());
  }
};

}  // namespace tool_test
