#pragma once
// A signed-in doctor (pid "10086") in Shanghai by a manual clock, a fake API server that
// answers the patient commands, and a window with a navigation stack whose root is a plain
// screen, so the patients' screens can be pushed on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "services/Analytics.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/RegionScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace patients_test {

inline constexpr const char* kPid = "10086";
// 2025-03-14 09:30 in Shanghai.
inline constexpr double kNow = 1741915800.0;

// The route of a patient command.
inline std::string route(const std::string& m) { return "index.interface.php?a=chat&m=" + m; }

inline base::Value accepted(base::Value data) { return {{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}}; }
inline base::Value done() { return {{"code", 0}, {"msg", "成功"}}; }
inline base::Value refused(const char* msg) { return {{"code", 1}, {"msg", msg}}; }

// A patient item of "patientList".
inline base::Value patient(const std::string& id, const std::string& name) {
  return {{"id", id}, {"realname", name}, {"mobile", "139000" + id}, {"photo", ""}, {"hxusername", "uid_" + id}};
}

class PatientsTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::RegionScope region{"Asia/Shanghai"};
  testing_support::ManualClockScope clock{kNow};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::ViewController> root = ui::ViewController::create();
  std::shared_ptr<ui::NavigationController> navigation;

  PatientsTest() { sandbox.setSettings({{"APIBaseURL", server.baseURL()}}); }
  ~PatientsTest() override { net::HttpClient::shared().cancelAll(); }

  static void signIn() {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", kPid}, {"isjob", "1"}, {"isdoctor", 1}}));
  }
  void reply(const std::string& m, const base::Value& value, double delay = 0) {
    auto answer = testing_support::FakeReply::json(value);
    answer.delay = delay;
    server.on(route(m), answer);
  }
  std::vector<testing_support::RecordedRequest> sent(const std::string& m) const { return server.requestsTo(route(m)); }

  void hostStack() {
    navigation = ZVNavigationController::create(root);
    harness.host(navigation);
    base::RunLoop::main().runPending();
  }
  // Pushes without animation and lets the screen load and its replies land.
  void push(const std::shared_ptr<ui::ViewController>& screen) {
    if (!navigation) hostStack();
    navigation->pushViewController(screen, false);
    settle();
  }
  std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
  template <typename T>
  std::shared_ptr<T> topAs() const {
    return std::dynamic_pointer_cast<T>(top());
  }
  // The screen below comes back on top, as after a pop of what stood over it.
  void showAgain(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->pushViewController(ui::ViewController::create(), false);
    base::RunLoop::main().runPending();
    navigation->popToViewController(screen, false);
    settle();
  }
  void settle() {
    base::RunLoop::main().runPending();
    EXPECT_TRUE(harness.runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
    base::RunLoop::main().runPending();
    harness.advance(0.5);
  }
  bool waitForRequests(const std::string& m, std::size_t count) {
    return harness.runUntil([&] { return sent(m).size() >= count; });
  }
  // "提示 | MESSAGE" of every alert standing, oldest first.
  std::vector<std::string> alerts() const {
    std::vector<std::string> shown;
    for (const auto& alert : harness.alerts()) shown.push_back(alert->title() + " | " + alert->message());
    return shown;
  }
  void dismissAlerts() {
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    base::RunLoop::main().runPending();
  }
  static std::size_t eventCount() { return services::Analytics::shared()->events().size(); }
  static std::vector<std::string> eventsSince(std::size_t before) {
    const auto all = services::Analytics::shared()->events();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }

  // Every view of class T in `view`'s tree, depth first.
  template <typename T>
  static std::vector<std::shared_ptr<T>> allIn(const std::shared_ptr<ui::View>& view) {
    std::vector<std::shared_ptr<T>> found;
    std::function<void(const std::shared_ptr<ui::View>&)> walk = [&](const std::shared_ptr<ui::View>& v) {
      if (auto typed = std::dynamic_pointer_cast<T>(v)) found.push_back(typed);
      for (const auto& subview : v->subviews()) walk(subview);
    };
    if (view) walk(view);
    return found;
  }
  // The non-empty label and button texts of a table's visible rows, top down, one text per row joined by "|".
  static std::vector<std::string> rows(const std::shared_ptr<ui::TableView>& table) {
    std::vector<std::string> shown;
    if (!table) return shown;
    auto cells = table->visibleCells();
    std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a->frame().minY() < b->frame().minY(); });
    for (const auto& cell : cells) {
      std::string text;
      for (const auto& view : allIn<ui::View>(cell)) {
        std::string shown;
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) shown = label->text();
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) shown = button->titleLabel()->text();
        if (!shown.empty() && !view->isHidden()) text += (text.empty() ? "" : "|") + shown;
      }
      shown.push_back(text);
    }
    return shown;
  }
};

}  // namespace patients_test
