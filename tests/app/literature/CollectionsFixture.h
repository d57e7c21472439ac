#pragma once
// The collection screens over the reference screens' fixture (the signed-in doctor "10086",
// a fake API server, a manual clock, a navigation stack in a window): the four channels with
// their routes, and helpers for replies, rows and the messages shown.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Literature/CollectedController.h"
#include "app/references/ReferencesFixture.h"
#include "support/CountedTableAsks.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/TableView.h"

namespace collections_test {

inline constexpr const char* kHandbookList = "shouce/index.interface.php?c=collection&a=list";
inline constexpr const char* kHandbookDelete = "shouce/index.interface.php?c=collection&a=delete";
inline constexpr const char* kNewsList = "zixun/index.interface.php?c=collection&a=list";
inline constexpr const char* kNewsDelete = "zixun/index.interface.php?c=collection&a=actionDel";

struct Channel {
  const char* flag;
  int channel;
  const char* listRoute;
  const char* deleteRoute;
  bool news;
};
inline const std::vector<Channel>& channels() {
  static const std::vector<Channel> all = {{"guide", 3, kHandbookList, kHandbookDelete, false},
                                           {"pill", 2, kHandbookList, kHandbookDelete, false},
                                           {"checkBook", 1, kHandbookList, kHandbookDelete, false},
                                           {"consult", 1, kNewsList, kNewsDelete, true}};
  return all;
}

// Items with the ids, titled "条目ID".
inline base::Value items(const std::vector<std::string>& ids) {
  base::Value list = base::Value::array();
  for (const auto& id : ids) list.push_back({{"id", id}, {"title", "条目" + id}, {"url", "http://h/i" + id}});
  return list;
}
inline base::Value listed(base::Value list) { return {{"code", 0}, {"msg", "获取成功"}, {"list", std::move(list)}}; }
inline base::Value coded(int code) { return {{"code", code}, {"msg", "m"}}; }

class CollectionsTest : public references_test::ReferencesTest {
 protected:
  CollectionsTest() { ui::Application::shared().takeBriefMessages(); }

  // The list of a channel, its first reply `reply`.
  std::shared_ptr<CollectedController> open(const Channel& channel, const base::Value& reply) {
    server.on(channel.listRoute, testing_support::FakeReply::json(reply));
    auto list = AllocDeallocViewController::create<CollectedController>();
    list->setTitle("收藏");
    list->setFlag(channel.flag);
    list->setChannel(channel.channel);
    push(list);
    return list;
  }

  // Pulls the list of `table` up page after page, as a finger does at its end, until `depth`
  // pages are listed (`pages` counts those listed so far), page N answered with `pageOf(N)` on
  // `route`; the rows' heights the last page asked of the list.
  int pulledTo(int depth, int& pages, ui::TableView& table, const std::string& route,
               const std::function<base::Value(int page)>& pageOf) {
    if (!counted_) {
      counted_ = testing_support::CountedTableAsks::between(table);
      table.layoutIfNeeded();
    }
    int asked = 0;
    for (; pages < depth; ++pages) {
      server.on(route, testing_support::FakeReply::json(pageOf(pages + 1)));
      const int before = counted_->rowHeights;
      table.refreshFooter()->beginRefreshing();
      settle();
      asked = counted_->rowHeights - before;
      table.setContentOffset(table.maximumContentOffset());
      table.layoutIfNeeded();
    }
    return asked;
  }

  // The messages shown since the last call.
  static std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& message : ui::Application::shared().takeBriefMessages()) texts.push_back(message.text);
    return texts;
  }
  // The ids of the rows, in order.
  static std::vector<std::string> ids(const CollectedController& list) {
    std::vector<std::string> found;
    for (const auto& item : list.arrCollected())
      found.push_back(std::visit([](const auto& model) { return model->id; }, item));
    return found;
  }

 private:
  std::shared_ptr<testing_support::CountedTableAsks> counted_;
};

// The parameters of a request, name and value, in the order sent.
inline std::vector<std::pair<std::string, std::string>> formOf(const testing_support::RecordedRequest& request) {
  return {request.form.begin(), request.form.end()};
}

}  // namespace collections_test
