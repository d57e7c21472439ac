/*
 * Gives full-text tests a complete working setting and short calls to bend it. The constructor
 * points the app at the fake server, signs a doctor in and registers a successful reply for the
 * detail, cost, address and PDF requests; a test then changes what it needs, calls show() with a
 * screen, taps, and reads alerts, messages, events or sent forms. Navigation exists only after
 * show(), so top() must come later. The destructor ends network work before the interface goes and
 * lifts the shared reachability override.
 */
#pragma once
// A literature record's page and its full text over a fake API server: the signed-in doctor
// "10086" (王示例, a certified doctor), the literature host on the same server, the network
// reachable, a manual clock, a navigation stack in a key window, and the replies of the
// record, its cost and its download.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Literature/ArticleMode.h"
#include "Literature/LiteratureScreens.h"
#include "Tool/ZVNavigationController.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "services/Analytics.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"

namespace fulltext_test {

inline constexpr const char* kDetailRoute = "index.interface.php?a=literature&m=zpDetails";
inline constexpr const char* kCollectRoute = "index.interface.php?a=literature&m=zpCollect";
inline constexpr const char* kCostRoute = "index.interface.php?a=literature&m=zpDown_detail";
inline constexpr const char* kBoundRoute = "index.interface.php?a=literature&m=zpBound";
// This is a prefix of kCostRoute, so the two must be told apart by the whole value of m.
inline constexpr const char* kDownRoute = "index.interface.php?a=literature&m=zpDown";
// Both default download addresses lead here; their queries differ only in pay=, which tells a test
// which way of paying was used.
inline constexpr const char* kFullTextRoute = "wf/fulltext";
inline constexpr const char* kTitle = "2型糖尿病患者血糖管理研究进展";
// Begins with the PDF header and closes with %%EOF, as a whole document does: 9 + 4000 + 7 = 4016
// bytes.
inline const std::string kPdf = "%PDF-1.4\n" + std::string(4000, 'x') + "\n%%EOF\n";

// Builds a new value at each call, so a test can change a field and register the result without
// affecting others.
inline base::Value record() {
  return {{"code", 0},        {"msg", "获取成功"},         {"Title", kTitle},       {"Creator", "王建国;刘芳"},
          {"Source", "中华内分泌代谢杂志"}, {"KeyWords", "糖尿病"}, {"Year", "2019"},     {"Conference", "全国糖尿病年会"},
          {"Abstract", "目的：综述。"}, {"HasOriginalDoc", 1},   {"DBID", "WF_QK"},       {"ArticleID", "qk-1"},
          {"info", "未收藏"}};
}

class FullTextTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the sandbox is there before the
  // server, clock and harness, and outlives them.
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{1741915800};
  // Optional so that the destructor can end it at a chosen moment, ahead of the other members;
  // in_place builds it with the fixture.
  std::optional<testing_support::AppHarness> harness{std::in_place};
  std::shared_ptr<ui::NavigationController> navigation;

  FullTextTest() {
    // Both hosts are set before any request can be made, and the default addresses below fall
    // under the literature host's wf/ path.
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"LiteratureHostURL", server.url("wf/")}});
    signIn({{"isjob", "1"}});
    online(true);
    LiteratureScreens::createArticleStores();
    server.on(kDetailRoute, testing_support::FakeReply::json(record()));
    cost("350", "10", "1", "未绑定");
    addresses(server.url("wf/fulltext?file=qk-1&db=WF_QK&pay=points&uid=10086"),
              server.url("wf/fulltext?file=qk-1&db=WF_QK&pay=wanfang&uid=10086"));
    server.on(kFullTextRoute, testing_support::FakeReply::text(kPdf, "application/pdf"));
    // Discards messages left in the shared application object, so messages() returns only the
    // test's own.
    ui::Application::shared().takeBriefMessages();
  }
  ~FullTextTest() override {
    // Requests and downloads are stopped while the interface still exists; only then is the
    // harness dropped. The reachability override is process-wide and would otherwise reach the
    // next test.
    net::HttpClient::shared().cancelAll();
    LiteratureScreens::downloadManager()->cancelAllDownloadsAndRemoveFiles(false);
    harness.reset();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  // Doctor 10086 with the record's fields `fields` besides.
  static void signIn(base::Value fields, const std::string& pid = "10086") {
    // Set after the caller's fields, so pid and realname override any given there.
    fields["pid"] = pid;
    fields["realname"] = "王示例";
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(fields));
  }
  // Signed out means a saved record with no fields.
  static void signOut() { ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(base::Value::object())); }
  static void online(bool reachable) {
    base::Reachability::shared().setOverride(reachable ? base::Reachability::Status::reachableViaWiFi
                                                       : base::Reachability::Status::notReachable);
  }
  void cost(const std::string& point, const std::string& koufen, const std::string& type, const std::string& msg) {
    server.on(kCostRoute, testing_support::FakeReply::json(
                              {{"code", 0}, {"msg", msg}, {"point", point}, {"koufen", koufen}, {"type", type}}));
  }
  void addresses(const std::string& xurl, const std::string& wurl) {
    server.on(kDownRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"xurl", xurl}, {"wurl", wurl}}));
  }

  void show(const std::shared_ptr<ui::ViewController>& screen) {
    // An empty root lies under the screen, so the screen can be popped and a test can see that it
    // was left.
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness->host(navigation);
    settle();
    navigation->pushViewController(screen, false);
    settle();
  }
  // Runs until nothing is asked of the server any more and the interface is still.
  void settle() {
    // Idle means neither a busy interface nor a running request. Each step waits briefly for that
    // and otherwise moves the manual clock by 0.1, because timed work does not advance by itself.
    // After 100 steps, 10 seconds of that clock, it gives up without failing, so a stuck screen
    // shows in the test's later checks.
    auto busy = [] { return ui::Application::shared().isBusy() || net::HttpClient::shared().runningCount() > 0; };
    base::RunLoop::main().runPending();
    for (int step = 0; step < 100 && busy(); ++step) {
      if (harness->runUntil([&] { return !busy(); }, 0.05)) break;
      harness->advance(0.1);
    }
    base::RunLoop::main().runPending();
  }
  void tap(const std::string& target) { ASSERT_TRUE(harness->tap(target)) << harness->lastError(); }
  std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
  // Gives the latest alert as "title|message", or an empty string when none is up.
  std::string alert() const {
    const auto alerts = harness->alerts();
    return alerts.empty() ? std::string() : alerts.back()->title() + "|" + alerts.back()->message();
  }
  static std::vector<std::string> messages() {
    std::vector<std::string> texts;
    // Taking empties the queue, so a second call returns only messages shown since the first.
    for (const auto& message : ui::Application::shared().takeBriefMessages()) texts.push_back(message.text);
    return texts;
  }
  static std::vector<std::string> events() { return services::Analytics::shared()->events(); }
  std::vector<std::pair<std::string, std::string>> formOf(const char* route, std::size_t index = 0) const {
    const auto requests = server.requestsTo(route);
    // index counts requests to the route from 0. Too few requests give an empty form, which looks
    // the same as a request sent without fields.
    if (index >= requests.size()) return {};
    return {requests[index].form.begin(), requests[index].form.end()};
  }
};

}  // namespace fulltext_test
