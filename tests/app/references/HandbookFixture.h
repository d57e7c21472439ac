/*
 * Sets up the network state, scripted server replies and offline files that the handbook screens'
 * tests build on. A test installs a reply for a route, makes a screen load, lets land() carry the
 * requests to their end, and then reads the requests back from the server's log or the rows from
 * the screen. The row builders and the expected texts count ids the same way, so both sides of a
 * comparison come from the same two numbers. Reachability is shared by the whole process, so it is
 * forced for each test and released afterwards.
 */
#pragma once
// The drug reference's and the examination handbook's fixture: the network's state, the
// handbook replies, the offline copies in the documents folder, and the lists' tables.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ReferencesFixture.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Reachability.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace references_test {

// The query is part of the route: all four share one path, and c and a tell them apart.
inline constexpr const char* kCodexRoute = "shouce/index.interface.php?c=codex&a=codex";
inline constexpr const char* kCodexListRoute = "shouce/index.interface.php?c=codex&a=list";
inline constexpr const char* kCheckRoute = "shouce/index.interface.php?c=check&a=check";
inline constexpr const char* kCheckListRoute = "shouce/index.interface.php?c=check&a=list";
inline constexpr const char* kFailedLoad = "加载失败";

class HandbookTest : public ReferencesTest {
 protected:
  HandbookTest() { online(true); }
  // Without the release, the forced status would outlive the test in the shared object and decide
  // what later tests see.
  ~HandbookTest() override { base::Reachability::shared().setOverride(std::nullopt); }

  static void online(bool reachable) {
    base::Reachability::shared().setOverride(reachable ? base::Reachability::Status::reachableViaWiFi
                                                       : base::Reachability::Status::notReachable);
  }
  void answer(const std::string& route, const base::Value& reply, double delay = 0) {
    auto fake = testing_support::FakeReply::json(reply);
    fake.delay = delay;
    server.on(route, fake);
  }
  // A reply that never comes: the server is gone.
  void fail(const std::string& route) { server.on(route, testing_support::FakeReply::text("", "text/html", 500)); }
  std::size_t asked(const std::string& route) const { return server.requestsTo(route).size(); }
  // In the order the server logged them, over the whole test, so a repeated page appears twice.
  std::vector<std::string> pagesAsked(const std::string& route) const {
    std::vector<std::string> pages;
    for (const auto& request : server.requestsTo(route)) pages.push_back(request.param("page"));
    return pages;
  }
  // Names in the order they were sent, so comparing with a list checks the order of the parameters
  // too.
  static std::vector<std::string> names(const testing_support::RecordedRequest& request) {
    std::vector<std::string> found;
    for (const auto& [name, value] : request.form) found.push_back(name);
    return found;
  }

  // `count` rows from `first`, each with its id and `key` ("name", "title") "PREFIX" + id.
  static base::Value rows(int first, int count, const std::string& key = "name", const std::string& prefix = "类") {
    base::Value list = base::Value::array();
    for (int i = first; i < first + count; ++i) {
      base::Value row = base::Value::object();
      row["id"] = std::to_string(i);
      row[key] = prefix + std::to_string(i);
      row["url"] = "http://127.0.0.1:9/item/" + std::to_string(i);
      list.push_back(std::move(row));
    }
    return list;
  }
  static base::Value page(const base::Value& list) { return {{"code", 0}, {"msg", "成功"}, {"list", list}}; }
  static base::Value refused() { return {{"code", 1}, {"msg", "失败"}}; }
  static std::vector<std::string> texts(const base::Value& list, const std::string& key = "name") {
    std::vector<std::string> found;
    for (const auto& row : list) found.push_back(base::stringMember(row, key));
    return found;
  }
  // The counterpart of rows(): first 21 and count 2 give the prefix with 21 and with 22.
  static std::vector<std::string> expected(int first, int count, const std::string& prefix = "类") {
    std::vector<std::string> found;
    for (int i = first; i < first + count; ++i) found.push_back(prefix + std::to_string(i));
    return found;
  }

  static std::filesystem::path copyFile(const std::string& name) { return base::paths::documents() / name; }
  static void writeCopy(const std::string& name, const base::Value& value) {
    std::filesystem::create_directories(base::paths::documents());
    // A failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_TRUE(base::writePropertyList(value, copyFile(name)));
  }

  // Until every reply on its way has landed; the clock stands. What was posted first (a
  // screen's appearance) may start a request.
  void land() {
    base::RunLoop::main().runPending();
    // Counts the running requests of the shared client, so a superseded request or a delayed reply
    // is waited for as well.
    EXPECT_TRUE(harness->runUntil([] { return net::HttpClient::shared().runningCount() == 0; }));
    // Runs what the replies have posted, so that the screen has taken them in before the test
    // looks.
    base::RunLoop::main().runPending();
  }
  static bool hasPlaceholder(ui::TableView& table) { return table.viewWithTag(501) != nullptr; }
  // The table must already have its footer, as it is used without a check.
  static bool loaderHidden(ui::TableView& table) { return table.refreshFooter()->isHidden(); }
};

}  // namespace references_test
