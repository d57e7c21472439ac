#pragma once
// The medical news over a fake API server: a window with a navigation stack whose root is
// a plain screen, the network forced reachable (or not), a manual clock, and helpers for
// article rows, list replies and the lists' cache files in the documents folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "News/ConsultController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace news_test {

inline constexpr const char* kListRoute = "zixun/index.interface.php?c=article&a=list";
inline constexpr const char* kPid = "10086";
inline constexpr double kNow = 1741915800.0;  // 2025-03-14 09:30 in Shanghai
inline constexpr const char* kOffline = "您暂处于无网状态，请开启WIFI/4G/3G网络";
inline constexpr const char* kEmptyText = "网络出错，请重新加载! (C-1009)";

inline std::string sign(const std::string& text) { return Md5::getMd5_32Bit_String(text + ApiSign::apiKey()); }

// Article `n`: "资讯N", id "N", praised N times, from 2026-11-28.
inline base::Value article(int n) {
  return {{"createtime", "2026-11-28"}, {"praiseNum", n},          {"id", std::to_string(n)},
          {"title", "资讯" + std::to_string(n)}, {"url", "http://127.0.0.1:9/a/" + std::to_string(n)},
          {"image", ""}};
}
// Articles `first` … `first + count − 1`.
inline base::Value articles(int count, int first = 1) {
  base::Value rows = base::Value::array();
  for (int n = first; n < first + count; ++n) rows.push_back(article(n));
  return rows;
}
inline base::Value page(base::Value rows) { return {{"code", 0}, {"msg", "成功"}, {"list", std::move(rows)}}; }
inline base::Value refusal() { return {{"code", 1}, {"msg", "服务器忙"}}; }

inline std::filesystem::path cacheFile(const std::string& name) { return base::paths::documents() / name; }
inline void writeCache(const std::string& name, const base::Value& rows) {
  std::filesystem::create_directories(base::paths::documents());
  ASSERT_TRUE(base::writePropertyList(rows, cacheFile(name)));
}
inline std::optional<base::Value> readCache(const std::string& name) {
  return base::readPropertyListArray(cacheFile(name));
}
inline std::vector<std::string> titlesOf(const base::Value& rows) {
  std::vector<std::string> titles;
  for (const auto& row : rows) titles.push_back(base::stringMember(row, "title"));
  return titles;
}
inline std::vector<std::string> titles(int first, int count) {
  std::vector<std::string> result;
  for (int n = first; n < first + count; ++n) result.push_back("资讯" + std::to_string(n));
  return result;
}

class NewsTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{kNow};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::ViewController> root = ui::ViewController::create();
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ConsultController> screen;

  NewsTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
    online(true);
  }
  ~NewsTest() override {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  static void online(bool reachable) {
    base::Reachability::shared().setOverride(reachable ? base::Reachability::Status::reachableViaWiFi
                                                       : base::Reachability::Status::notReachable);
  }
  static void signIn() {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", kPid}, {"isdoctor", 1}, {"isjob", "1"}}));
  }

  // Opens the news on a new navigation stack, on the reply `first` to the first page of
  // "首页", and lets it land.
  void open(const base::Value& first = page(articles(3))) { open(testing_support::FakeReply::json(first)); }
  void open(testing_support::FakeReply first) {
    server.on(kListRoute, std::move(first));
    root = ui::ViewController::create();
    navigation = ZVNavigationController::create(root);
    harness.host(navigation);
    base::RunLoop::main().runPending();
    screen = AllocDeallocViewController::create<ConsultController>();
    navigation->pushViewController(screen, false);
    base::RunLoop::main().runPending();
    land();
  }

  // Until the replies on their way have landed; the clock stands.
  void land() {
    EXPECT_TRUE(harness.runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
    base::RunLoop::main().runPending();
  }
  // Lets the replies land and the overlays and the bar's moves end, as a user waits.
  void idle() {
    land();
    harness.advance(0.6);
  }
  std::size_t asked() const { return server.requestsTo(kListRoute).size(); }
  testing_support::RecordedRequest lastRequest() const { return server.requestsTo(kListRoute).back(); }
  // Runs `act` on the reply `reply`, lets it land, and gives the request it sent.
  template <typename Act>
  testing_support::RecordedRequest ask(const base::Value& reply, Act act) {
    return ask(testing_support::FakeReply::json(reply), act);
  }
  template <typename Act>
  testing_support::RecordedRequest ask(testing_support::FakeReply reply, Act act) {
    server.on(kListRoute, std::move(reply));
    const std::size_t before = asked();
    act();
    EXPECT_TRUE(harness.runUntil([&] { return asked() > before; }));
    land();
    return asked() > before ? lastRequest() : testing_support::RecordedRequest{};
  }
  void tap(const std::string& text) { ASSERT_TRUE(harness.tap(text)) << harness.lastError(); }

  std::shared_ptr<ui::TableView> table(int column) const {
    return std::dynamic_pointer_cast<ui::TableView>(screen->view()->viewWithTag(column * 1000));
  }
  std::shared_ptr<ui::ScrollView> pager() const {
    return std::dynamic_pointer_cast<ui::ScrollView>(screen->view()->viewWithTag(10001));
  }
  // The titles the column's table shows, as its cells give them.
  std::vector<std::string> shown(int column) const {
    auto list = table(column);
    std::vector<std::string> result;
    const int rows = list->numberOfRowsInSection(0);
    for (int row = 0; row < rows; ++row) {
      result.push_back(cellTexts(column, row).at(0));
    }
    return result;
  }
  // The texts of a row's cell: title, time, praises.
  std::vector<std::string> cellTexts(int column, int row) const {
    auto list = table(column);
    return labelTexts(list->dataSource()->cellForRowAtIndexPath(*list, {0, row})->contentView());
  }
  static std::vector<std::string> labelTexts(const std::shared_ptr<ui::View>& view);
  bool hasEmptyView(int column) const { return table(column)->viewWithTag(501) != nullptr; }
  // Pulls the column's footer up or its header down as a finger would.
  void pullUp(int column) { ASSERT_TRUE(table(column)->refreshFooter()->pull()); }
  void pullDown(int column) { ASSERT_TRUE(table(column)->refreshHeader()->pull()); }
  std::shared_ptr<ui::Button> columnButton(const std::string& title) const {
    return std::dynamic_pointer_cast<ui::Button>(harness.find(title));
  }
};

inline std::vector<std::string> NewsTest::labelTexts(const std::shared_ptr<ui::View>& view) {
  std::vector<std::string> texts;
  if (!view) return texts;
  if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
    texts.push_back(label->attributedText() ? label->attributedText()->string() : label->text());
  }
  for (const auto& subview : view->subviews()) {
    auto more = labelTexts(subview);
    texts.insert(texts.end(), more.begin(), more.end());
  }
  return texts;
}

}  // namespace news_test
