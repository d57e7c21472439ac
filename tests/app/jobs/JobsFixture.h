#pragma once
// The job centre over a fake API server: a window with a navigation stack whose root is a
// plain screen, the network forced reachable, a manual clock, and job rows and replies.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Jobs/EmployHomeModel.h"
#include "Jobs/MyResumeViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"

namespace jobs_test {

inline constexpr const char* kListRoute = "zhaopin/index.interface.php";
inline constexpr const char* kDetailRoute = "zhaopin/detailenter.interface.php";
inline constexpr const char* kCollectRoute = "zhaopin/shoucang.interface.php";
inline constexpr const char* kDeliverRoute = "zhaopin/deliverresume.interface.php";
inline constexpr const char* kSearchRoute = "zhaopin/searchTitle.interface.php";
inline constexpr const char* kPid = "10086";
inline constexpr double kNow = 1741915800.0;  // 2025-03-14 09:30 in Shanghai

inline std::string sign(const std::string& text) { return Md5::getMd5_32Bit_String(text + ApiSign::apiKey()); }

// Job `n`: "职位N" of "医院N", id "N".
inline base::Value job(int n, const std::string& url = "") {
  return {{"id", std::to_string(n)},  {"title", "职位" + std::to_string(n)}, {"entename", "医院" + std::to_string(n)},
          {"logo", ""},               {"updatetime", "2026-12-01"},          {"url", url},
          {"coll", 1},                {"deliver", 1}};
}
inline base::Value jobs(int count, int first = 1) {
  base::Value rows = base::Value::array();
  for (int n = first; n < first + count; ++n) rows.push_back(job(n));
  return rows;
}
// A list reply: `count` in all, these rows.
inline base::Value listReply(int count, base::Value rows) {
  return {{"code", 0}, {"msg", "成功"}, {"list", {{"count", count}, {"list", std::move(rows)}}}};
}
inline base::Value refusal(const char* msg = "服务器忙") { return {{"code", 1}, {"msg", msg}}; }
inline base::Value accepted() { return {{"code", 0}, {"msg", "成功"}}; }
// A request that fails: the server answers 500 with no body.
inline testing_support::FakeReply networkFailure() { return testing_support::FakeReply::text("", "text/html", 500); }
// The ids "N" of `count` jobs from `first` on.
inline std::vector<std::string> jobIds(int first, int count) {
  std::vector<std::string> result;
  for (int n = first; n < first + count; ++n) result.push_back(std::to_string(n));
  return result;
}

class JobsTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{kNow};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::NavigationController> navigation;

  JobsTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
    // The shared client's monitor reports the network, as it does from the application's start.
    ApiSessionManager::manager();
    base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
    base::RunLoop::main().runPending();
    ui::Application::shared().takeBriefMessages();
  }
  ~JobsTest() override {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  static void signIn() {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", kPid}, {"isdoctor", 1}, {"isjob", "1"}}));
  }
  void reply(const char* route, const base::Value& value) { server.on(route, testing_support::FakeReply::json(value)); }

  // A stack whose root is a plain screen, `page` pushed on it.
  void show(const std::shared_ptr<ui::ViewController>& page) {
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    base::RunLoop::main().runPending();
    navigation->pushViewController(page, false);
    base::RunLoop::main().runPending();
  }
  // Until the requests and page loads on their way have landed; the clock stands.
  void land() {
    EXPECT_TRUE(harness.runUntil([this] {
      auto web = harness.find<ui::WebView>();
      return net::HttpClient::shared().runningCount() == 0 && (!web || !web->isLoading());
    }));
    base::RunLoop::main().runPending();
  }
  void idle(double seconds = 1) {
    land();
    harness.advance(seconds);
    land();
  }
  void tap(const std::string& target) { ASSERT_TRUE(harness.tap(target)) << harness.lastError(); }
  std::vector<testing_support::RecordedRequest> requests(const char* route) const { return server.requestsTo(route); }
  // The message of the alert standing on top, or "" when none stands.
  std::string alertText() const {
    auto alerts = harness.alerts();
    return alerts.empty() ? std::string("(none)") : alerts.back()->message();
  }
  // Answers every standing alert.
  void closeAlerts() {
    while (!harness.alerts().empty())
      if (!harness.pressAlertButton("确定")) break;
    base::RunLoop::main().runPending();
  }
  std::shared_ptr<ui::Button> button(const std::string& title) const {
    return std::dynamic_pointer_cast<ui::Button>(harness.find(title));
  }
  // Taps the row showing `title`; the job page it opened, after its detail was asked for `id`.
  std::shared_ptr<MyResumeViewController> openJob(const std::string& title, const std::string& id) {
    EXPECT_TRUE(harness.tap(title)) << harness.lastError();
    idle();
    auto page = std::dynamic_pointer_cast<MyResumeViewController>(harness.topViewController());
    EXPECT_EQ(page ? page->modelData().jobId : std::string("(no job page)"), id);
    const auto detail = requests(kDetailRoute);
    EXPECT_EQ(detail.empty() ? std::string("(no detail asked)") : detail.back().param("id"), id);
    return page;
  }
  std::vector<std::string> hints() const {
    std::vector<std::string> texts;
    for (const auto& message : ui::Application::shared().takeBriefMessages()) texts.push_back(message.text);
    return texts;
  }
};

// One of the doctor's paged job lists, `Screen`, its pages answered from `route`: opened with
// its first page, its rows and its count label read back.
template <typename Screen>
class JobListTest : public JobsTest {
 protected:
  std::shared_ptr<Screen> screen;

  JobListTest(const char* route, std::function<std::shared_ptr<Screen>()> make) : route_(route), make_(std::move(make)) {
    signIn();
  }
  void open(testing_support::FakeReply first) {
    server.on(route_, std::move(first));
    screen = make_();
    show(screen);
    land();
    harness.advance(1);
  }
  void open(const base::Value& first) { open(testing_support::FakeReply::json(first)); }
  std::shared_ptr<ui::TableView> table() const { return harness.find<ui::TableView>(); }
  // The jobs listed, by id, as the table has them.
  std::vector<std::string> listed() const {
    std::vector<std::string> result;
    for (const auto& row : screen->homeArray()) result.push_back(row.jobId);
    EXPECT_EQ(table()->numberOfRowsInSection(0), static_cast<int>(result.size()));
    return result;
  }
  std::string count() const { return screen->countLabel()->text(); }
  // Pulls the list up, then down, each refused and then failed: each alert says why (the
  // refusal's text, "网络连接失败"), both strips stop, and `keeps` checks what must stay as
  // it was.
  void expectRefusedAndFailedPulls(const std::function<void()>& keeps) {
    struct Case {
      bool footer;
      testing_support::FakeReply reply;
      const char* alert;
    };
    const Case cases[] = {{true, testing_support::FakeReply::json(refusal("服务器忙")), "服务器忙"},
                          {true, networkFailure(), "网络连接失败"},
                          {false, testing_support::FakeReply::json(refusal("请稍后再试")), "请稍后再试"},
                          {false, networkFailure(), "网络连接失败"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.footer ? "pull-up " : "pull-down ") + c.alert);
      server.on(route_, c.reply);
      ASSERT_TRUE(c.footer ? table()->refreshFooter()->pull() : table()->refreshHeader()->pull());
      land();
      EXPECT_EQ(alertText(), c.alert);
      EXPECT_FALSE(table()->refreshFooter()->isRefreshing());
      EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
      keeps();
      closeAlerts();
    }
  }

 private:
  const char* route_;
  std::function<std::shared_ptr<Screen>()> make_;
};

inline constexpr const char* kCompanyPage = "jobs/company-3.html";
inline constexpr const char* kCollectedRoute = "zhaopin/jobcollection.interface.php";
inline constexpr const char* kDeliveredRoute = "zhaopin/returned.interface.php";
}  // namespace jobs_test
