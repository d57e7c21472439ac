#pragma once
// The literature search over a fake API server: a navigation stack in a key window, the
// search history in the sandbox's documents, the network forced reachable (or not), a manual
// clock on 2025-03-14, and helpers for records, replies and the overlays' texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Literature/DataBase.h"
#include "Tool/ZVNavigationController.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

namespace literature_test {

inline constexpr const char* kSearchRoute = "index.interface.php?a=literature&m=zpSearch";
inline constexpr double kNow = 1741915800.0;  // 2025-03-14 09:30 in Shanghai

// Record `n`: "文献N" by "作者N", with every field.
inline base::Value record(int n) {
  const std::string id = std::to_string(n);
  return {{"Title", "文献" + id},      {"Creator", "作者" + id}, {"Source", "中华医学杂志"},
          {"Year", "2019"},           {"KeyWords", "糖尿病"},   {"Conference", ""},
          {"ArticleID", "qk-" + id},  {"DBID", "WF_QK"}};
}
inline base::Value records(int count, int first = 1) {
  base::Value rows = base::Value::array();
  for (int n = first; n < first + count; ++n) rows.push_back(record(n));
  return rows;
}
inline base::Value found(base::Value rows, const base::Value& total) {
  return {{"Total", total}, {"Records", std::move(rows)}, {"code", 0}, {"msg", "检索成功"}};
}

class LiteratureTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{kNow};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::NavigationController> navigation;

  LiteratureTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
    online(true);
    auto history = DataBase::sharedDemoDB();
    history->createDataBase();
    history->createTable();
    ui::Application::shared().takeBriefMessages();
  }
  ~LiteratureTest() override {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  static void online(bool reachable) {
    base::Reachability::shared().setOverride(reachable ? base::Reachability::Status::reachableViaWiFi
                                                       : base::Reachability::Status::notReachable);
  }
  // A stack whose root is a plain screen, `page` pushed on it.
  void show(const std::shared_ptr<ui::ViewController>& page) {
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    base::RunLoop::main().runPending();
    navigation->pushViewController(page, false);
    base::RunLoop::main().runPending();
  }
  // Until the requests on their way have landed; the clock stands.
  void land() {
    EXPECT_TRUE(harness.runUntil([] { return net::HttpClient::shared().runningCount() == 0; }));
    base::RunLoop::main().runPending();
  }
  // Lets the replies land and the animations end, as a user waits.
  void idle(double seconds = 1) {
    land();
    harness.advance(seconds);
    land();
  }
  void tap(const std::string& target) { ASSERT_TRUE(harness.tap(target)) << harness.lastError(); }
  std::vector<testing_support::RecordedRequest> searches() const { return server.requestsTo(kSearchRoute); }
  void answer(const base::Value& reply) { server.on(kSearchRoute, testing_support::FakeReply::json(reply)); }

  // The overlays' texts since the last call.
  static std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& message : ui::Application::shared().takeBriefMessages()) texts.push_back(message.text);
    return texts;
  }
};

// The parameters of a request, name and value, in the order sent.
inline std::vector<std::pair<std::string, std::string>> formOf(const testing_support::RecordedRequest& request) {
  return {request.form.begin(), request.form.end()};
}
inline std::string parameter(const testing_support::RecordedRequest& request, const std::string& name) {
  for (const auto& [key, value] : request.form)
    if (key == name) return value;
  return "<absent>";
}

}  // namespace literature_test
