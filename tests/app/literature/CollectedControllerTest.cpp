// The collection list by channel: its requests, pages, empty and failed states, the removal
// mode with the batch removal, the single removal, answers that come after a reload, the
// detail pages and the item they hand back, and input the list cannot use.

#include <gtest/gtest.h>

#include "CollectionsFixture.h"
#include "News/ConsultDetailController.h"
#include "References/CheckDetailController.h"
#include "References/ClinicGuideInfoViewController.h"
#include "References/HandbookItemPage.h"
#include "References/PillDetailController.h"
#include "Tool/ApiSign.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/BarButtonItem.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace collections_test {
namespace {

using testing_support::FakeReply;

// Opens the collection list for a channel against the fake server, acts on it as a finger would,
// and compares the requests sent, the rows kept, the bar titles and the messages shown. open()
// registers the first list reply and pushes the screen. A test then registers the reply for its
// next request before the action that sends it, and settles before reading results. The server
// keeps its requests for the whole test and messages() empties what it returns, so checks inside
// loops compare counts with earlier ones or read just the new messages. The helpers here reach the
// table, the bar buttons, and a row's swipe and mark.
class CollectedControllerTest : public CollectionsTest {
 protected:
  // The list's table, shown or not.
  std::shared_ptr<ui::TableView> table() const {
    // Searches the direct subviews of the top screen by type, so a hidden table is found too. With
    // another page pushed over the list it looks at that page instead.
    for (const auto& view : top()->view()->subviews())
      if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) return table;
    return nullptr;
  }
  std::string rightTitle(const std::shared_ptr<CollectedController>& list) const {
    auto item = list->navigationItem()->rightBarButtonItem();
    auto button = item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
    return button ? button->currentTitle() : std::string("<none>");
  }
  std::string leftTitle(const std::shared_ptr<CollectedController>& list) const {
    auto item = list->navigationItem()->leftBarButtonItem();
    auto button = item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
    return button ? button->currentTitle() : std::string("<none>");
  }
  // Swipes the row and confirms its removal.
  void swipeAway(const std::string& title) {
    // A failed ASSERT leaves this helper but not the calling test, so the checks after the call
    // still run.
    ASSERT_TRUE(harness->swipe(harness->find(title), ui::SwipeGestureRecognizer::Left)) << harness->lastError();
    // The button is found by its title. In the removal mode the bar's right button reads the same,
    // so this helper is meant for a list outside that mode.
    ASSERT_TRUE(harness->tap("删除")) << harness->lastError();
    settle();
  }
  void mark(const std::string& title) {
    auto row = harness->find(title);
    ASSERT_TRUE(row);
    // The title label sits two levels under its cell. If that nesting changes, the cast gives null
    // and the next assertion names the row.
    auto cell = row->superview() ? std::dynamic_pointer_cast<CollectedCell>(row->superview()->superview()) : nullptr;
    // The mark button exists in the removal mode, so the mode must be on and its slide settled
    // before this is called.
    ASSERT_TRUE(cell && cell->btn()) << title;
    // A tap toggles: marking the same title a second time takes the mark off.
    ASSERT_TRUE(harness->tap(cell->btn())) << harness->lastError();
    settle();
  }
  std::size_t marks(const CollectedController& list) const {
    std::size_t count = 0;
    // The rows are variants over the item kinds. The generic lambda reads the field from whichever
    // kind is held, and true adds one.
    for (const auto& item : list.arrCollected()) count += std::visit([](const auto& m) { return m->needCancel; }, item);
    return count;
  }
};

TEST_F(CollectedControllerTest, EachChannelAsksForItsListAndRemovesThroughItsFamily) {
  for (const Channel& c : channels()) {
    SCOPED_TRACE(c.flag);
    // Three of the four channels share the handbook routes and the server keeps requests from
    // earlier passes, so the checks below compare with the counts taken here.
    const std::size_t listsBefore = server.requestsTo(c.listRoute).size();
    const std::size_t removalsBefore = server.requestsTo(c.deleteRoute).size();
    auto list = open(c, listed(items({"12", "40"})));
    const auto asked = server.requestsTo(c.listRoute);
    ASSERT_EQ(asked.size(), listsBefore + 1);
    // The comparison covers the order of the parameters as well as their values. The news family
    // leads with image and sends no channel; the handbook family sends the channel before the page
    // size.
    if (c.news)
      EXPECT_EQ(formOf(asked.back()), (std::vector<std::pair<std::string, std::string>>{
                                      {"image", "image"}, {"c", "collection"}, {"a", "list"}, {"page", "1"},
                                      {"userid", "10086"}, {"pagesize", "20"}, {"sign", ApiSign::user("10086")}}));
    else
      EXPECT_EQ(formOf(asked.back()), (std::vector<std::pair<std::string, std::string>>{
                                      {"c", "collection"}, {"a", "list"}, {"page", "1"}, {"userid", "10086"},
                                      {"channel", std::to_string(c.channel)}, {"pagesize", "20"},
                                      {"sign", ApiSign::user("10086")}}));
    EXPECT_EQ(ids(*list), (std::vector<std::string>{"12", "40"}));
    EXPECT_EQ(rightTitle(list), "批量操作");

    server.on(c.deleteRoute, FakeReply::json(coded(0)));
    swipeAway("条目12");
    ASSERT_EQ(server.requestsTo(c.deleteRoute).size(), removalsBefore + 1);
    const auto one = server.requestsTo(c.deleteRoute).back();
    auto expected = std::vector<std::pair<std::string, std::string>>{
        {"c", "collection"}, {"a", c.news ? "actionDel" : "delete"}, {"userid", "10086"}, {"collecid", "12"}};
    // Added before the sign because the expected list is compared in order and the sign comes
    // last.
    if (!c.news) expected.push_back({"channel", std::to_string(c.channel)});
    expected.push_back({"sign", ApiSign::user("10086")});
    EXPECT_EQ(formOf(one), expected) << "the single removal is signed as the batch";
    EXPECT_EQ(ids(*list), (std::vector<std::string>{"40"}));
    EXPECT_TRUE(messages().empty());
  }
}

TEST_F(CollectedControllerTest, ALaterEmptyPageSaysSoHidesTheFooterAndStillAdvances) {
  std::vector<std::string> twenty;
  // Twenty rows fill one page, the page size the list asks for, so the footer stays visible for a
  // further pull.
  for (int i = 1; i <= 20; ++i) twenty.push_back(std::to_string(i));
  auto list = open(channels()[1], listed(items(twenty)));
  // page() is the page to ask for next, not the last one loaded: it is 2 after the first reply,
  // and the pull below sends page=2.
  EXPECT_EQ(list->page(), 2);
  EXPECT_FALSE(table()->refreshFooter()->isHidden());
  server.on(kHandbookList, FakeReply::json(listed(base::Value::array())));
  table()->refreshFooter()->beginRefreshing();
  settle();
  const auto asked = server.requestsTo(kHandbookList);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].param("page"), "2");
  EXPECT_EQ(messages(), (std::vector<std::string>{"没有多余数据"}));
  EXPECT_TRUE(table()->refreshFooter()->isHidden());
  // The counter moves on even though the reply brought no rows, while the twenty rows already
  // listed stay.
  EXPECT_EQ(list->page(), 3);
  EXPECT_EQ(list->arrCollected().size(), 20u);
}

TEST_F(CollectedControllerTest, APageDeepInTheListAsksForItsOwnRowsAlone) {
  const auto pageOf = [](int page) {
    std::vector<std::string> ids;
    // Keeps ids unique over all hundred pages: page 2 gives 201 to 220, page 100 gives 10001 to
    // 10020.
    for (int i = 1; i <= 20; ++i) ids.push_back(std::to_string(page * 100 + i));
    return listed(items(ids));
  };
  auto list = open(channels()[1], pageOf(1));
  // Passed by reference and shared by both calls, so the second pull goes on from page 10 to 100
  // instead of starting over.
  int pages = 1;
  const int at10 = pulledTo(10, pages, *table(), kHandbookList, pageOf);
  const int at100 = pulledTo(100, pages, *table(), kHandbookList, pageOf);
  EXPECT_EQ(list->arrCollected().size(), 100u * 20);
  EXPECT_EQ(list->page(), 101);
  // Each number is what the last page alone asked for. A list that measured all its rows again
  // would ask 200 heights at page 10 and 2000 at page 100.
  EXPECT_EQ(at100, at10) << "page 10 asked " << at10 << " heights";
  EXPECT_EQ(at100, 20) << "its own twenty rows";
}

TEST_F(CollectedControllerTest, AFirstEmptyReplyShowsTheEmptyViewWithoutRightButtonOrMessage) {
  // Three successful replies without usable rows: an empty array, no list at all, and a list that
  // is an object instead of an array. They must end in the same empty state.
  for (const base::Value& reply : {listed(base::Value::array()), base::Value{{"code", 0}},
                                   listed(base::Value{{"id", "1"}, {"title", "x"}})}) {
    SCOPED_TRACE(reply.dump());
    auto list = open(channels()[0], reply);
    EXPECT_TRUE(harness->shows("抱歉，您暂时没有任何收藏"));
    EXPECT_EQ(rightTitle(list), "<none>");
    EXPECT_TRUE(messages().empty());
    // The empty view does not replace the table, which stays in the screen, hidden.
    ASSERT_TRUE(table());
    EXPECT_TRUE(table()->isHidden());
  }
}

TEST_F(CollectedControllerTest, ARefusedListSaysSoAndAFailedOneShowsTheNetworkPlaceholderOnlyWithoutRows) {
  auto list = open(channels()[2], {{"code", 1}, {"msg", "错误"}});
  EXPECT_EQ(messages(), (std::vector<std::string>{"对不起, 加载失败"}));
  // The placeholder belongs to failed requests. A reply that arrives with a refusing code gives
  // the message instead.
  EXPECT_FALSE(harness->shows("网络出错，请重新加载! (C-1009)"));

  open(channels()[2], {{"msg", "没有代码"}});
  EXPECT_EQ(messages(), (std::vector<std::string>{"对不起, 加载失败"})) << "a reply without code is refused";

  server.on(kHandbookList, FakeReply::text("", "text/html", 500));
  // The screen is set up by hand because open() would register a JSON reply on the route and
  // replace the failing one.
  list = AllocDeallocViewController::create<CollectedController>();
  list->setFlag("checkBook");
  list->setChannel(1);
  push(list);
  EXPECT_TRUE(harness->shows("网络出错，请重新加载! (C-1009)"));
  EXPECT_TRUE(messages().empty());

  server.on(kHandbookList, FakeReply::json(listed(items({"5"}))));
  table()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_FALSE(harness->shows("网络出错，请重新加载! (C-1009)")) << "the next reply takes it away";
  server.on(kHandbookList, FakeReply::text("", "text/html", 500));
  table()->refreshHeader()->beginRefreshing();
  settle();
  // The same failure as above, but now the list has a row, so the placeholder must not cover it.
  EXPECT_FALSE(harness->shows("网络出错，请重新加载! (C-1009)")) << "rows stay, no placeholder over them";
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"5"}));
}

TEST_F(CollectedControllerTest, TheBatchRemovalSendsTheMarkedIdsInListOrder) {
  auto list = open(channels()[1], listed(items({"12", "33", "40", "7"})));
  ASSERT_TRUE(harness->tap("批量操作"));
  settle();
  EXPECT_EQ(rightTitle(list), "删除");
  EXPECT_EQ(leftTitle(list), "取消");
  // With nothing marked the tap gives a hint and sends no request. The mode stays on, so the marks
  // below can follow.
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  EXPECT_EQ(messages(), (std::vector<std::string>{"请选择删除项"}));
  EXPECT_TRUE(server.requestsTo(kHandbookDelete).empty());

  // Marked in the order 7, 12, 40 but sent as 12,40,7: the ids follow the rows, not the taps.
  for (const char* title : {"条目7", "条目12", "条目40"}) mark(title);
  EXPECT_EQ(marks(*list), 3u);
  server.on(kHandbookDelete, FakeReply::json(coded(1)));
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  ASSERT_EQ(server.requestsTo(kHandbookDelete).size(), 1u);
  EXPECT_EQ(server.requestsTo(kHandbookDelete)[0].param("collecid"), "12,40,7");
  EXPECT_EQ(messages(), (std::vector<std::string>{"对不起, 删除失败"}));
  EXPECT_EQ(rightTitle(list), "删除") << "a refusal keeps the mode and the marks";
  EXPECT_EQ(marks(*list), 3u);

  server.on(kHandbookDelete, FakeReply::text("", "text/html", 500));
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  EXPECT_EQ(messages(), (std::vector<std::string>{"对不起！网络原因，删除失败！"}));
  EXPECT_EQ(marks(*list), 3u);

  // The second tap on this row clears its mark, so the next request carries 12 and 7 and the row
  // survives the removal.
  mark("条目40");
  server.on(kHandbookDelete, FakeReply::json(coded(0)));
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  EXPECT_EQ(server.requestsTo(kHandbookDelete).back().param("collecid"), "12,7");
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"33", "40"}));
  EXPECT_EQ(rightTitle(list), "批量操作");
  // The left button stays in the bar with an empty title; it is not taken away.
  EXPECT_EQ(leftTitle(list), "");
  EXPECT_TRUE(list->navigationItem()->leftBarButtonItem());
  // Leaving the mode has to reset isShow on the surviving items, since a row draws its mark from
  // that field.
  for (const auto& item : list->arrCollected()) EXPECT_FALSE(std::visit([](const auto& m) { return m->isShow; }, item));

  ASSERT_TRUE(harness->tap("批量操作"));
  settle();
  mark("条目33");
  mark("条目40");
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  EXPECT_TRUE(list->arrCollected().empty());
  EXPECT_TRUE(harness->shows("抱歉，您暂时没有任何收藏"));
  // Once no rows are left there is nothing to act on, so the batch button goes and the empty view
  // comes.
  EXPECT_EQ(rightTitle(list), "<none>");
}

TEST_F(CollectedControllerTest, ASecondDeleteTapWhileTheBatchRemovalIsOutSendsNothing) {
  auto list = open(channels()[1], listed(items({"12", "33"})));
  ASSERT_TRUE(harness->tap("批量操作"));
  settle();
  mark("条目12");
  FakeReply slow = FakeReply::json(coded(0));
  slow.delay = 0.5;
  server.on(kHandbookDelete, slow);
  ASSERT_TRUE(harness->tap("删除"));
  // Waits just until the request has reached the server. Its reply is held for 0.5, so the next
  // tap falls while the removal is still out.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kHandbookDelete).size() == 1; }));
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  EXPECT_EQ(server.requestsTo(kHandbookDelete).size(), 1u);
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"33"}));
  // Runs the whole sequence again to show that the block ends with the answer. If it were not
  // lifted, the count would stay at one.
  ASSERT_TRUE(harness->tap("批量操作"));
  settle();
  mark("条目33");
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  EXPECT_EQ(server.requestsTo(kHandbookDelete).size(), 2u) << "the next batch goes once the first was answered";
}

TEST_F(CollectedControllerTest, ASingleRemovalActsOnTheAnswerOfItsFamily) {
  struct Case {
    // An index into channels(), not a channel number: 0 is guide, 1 pill, 2 checkBook, 3 consult.
    std::size_t channel;
    std::optional<base::Value> reply;  // nothing: the request fails
    bool removed;
    // Null means that no message is expected.
    const char* message;
  };
  // Code 0 removes the row. Another code, a missing code, or a reply that is not an object is a
  // refusal, and a failed request has a message of its own. In the unsuccessful cases both rows
  // stay.
  const Case cases[] = {
      {0, coded(0), true, nullptr},
      {1, coded(2), false, "对不起！请求失败"},
      {2, coded(5), false, "对不起！请求失败"},
      {1, base::Value{{"msg", "无代码"}}, false, "对不起！请求失败"},
      {1, base::Value::array(), false, "对不起！请求失败"},
      {0, std::nullopt, false, "对不起！删除失败"},
      {3, coded(0), true, nullptr},
      {3, coded(1), false, "对不起！请求失败"},
      {3, std::nullopt, false, "对不起！删除失败"},
  };
  for (const Case& c : cases) {
    const Channel& channel = channels()[c.channel];
    SCOPED_TRACE(std::string(channel.flag) + " " + (c.reply ? c.reply->dump() : "failed"));
    auto list = open(channel, listed(items({"3", "4"})));
    server.on(channel.deleteRoute,
              c.reply ? FakeReply::json(*c.reply) : FakeReply::text("", "text/html", 500));
    swipeAway("条目3");
    const std::vector<std::string> left = c.removed ? std::vector<std::string>{"4"} : std::vector<std::string>{"3", "4"};
    EXPECT_EQ(ids(*list), left);
    // Reading the messages also empties them, so the next case starts with none.
    EXPECT_EQ(messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

TEST_F(CollectedControllerTest, RemovingTheLastRowBySwipeEmptiesTheBar) {
  auto list = open(channels()[0], listed(items({"3"})));
  server.on(kHandbookDelete, FakeReply::json(coded(0)));
  swipeAway("条目3");
  // Removing the last row by swipe ends in the same state as a first empty reply: the empty view
  // and no right button.
  EXPECT_TRUE(harness->shows("抱歉，您暂时没有任何收藏"));
  EXPECT_EQ(rightTitle(list), "<none>");
}

TEST_F(CollectedControllerTest, ARemovalAnsweredAfterAReloadActsOnItsItemWhereverItStands) {
  auto list = open(channels()[1], listed(items({"3", "4", "5"})));
  FakeReply slow = FakeReply::json(coded(0));
  slow.delay = 0.4;
  server.on(kHandbookDelete, slow);
  // swipeAway() is not used here because it settles, which would let the removal's answer in
  // before the reload.
  ASSERT_TRUE(harness->swipe(harness->find("条目4"), ui::SwipeGestureRecognizer::Left));
  ASSERT_TRUE(harness->tap("删除"));
  // A pull replaces the rows before the removal's answer: the item it named is gone.
  server.on(kHandbookList, FakeReply::json(listed(items({"9", "3", "5"}))));
  list->refresh();
  settle();
  // Item 4 stood at index 1, where item 3 stands after the reload. A removal by remembered
  // position would take out item 3, so the answer has to look for its item and find nothing.
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"9", "3", "5"}));
  // The table must count the same rows as the list's data after the late answer.
  EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
}

TEST_F(CollectedControllerTest, OneLoadAtATimeAndAFirstPageSupersedesTheLoadOnItsWay) {
  std::vector<std::string> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back(std::to_string(i));
  auto list = open(channels()[1], listed(items(twenty)));
  FakeReply slow = FakeReply::json(listed(items({"21"})));
  slow.delay = 0.4;
  server.on(kHandbookList, slow);
  list->loadMore();
  list->loadMore();
  settle();
  // Two requests in all: the first page from open() and one for the pair of pull-ups.
  EXPECT_EQ(server.requestsTo(kHandbookList).size(), 2u) << "a second pull-up waits for the first";
  EXPECT_EQ(list->arrCollected().size(), 21u);

  server.on(kHandbookList, slow);
  list->loadMore();
  server.on(kHandbookList, FakeReply::json(listed(items({"8"}))));
  // Unlike a second pull-up, a reload does not wait for the load on its way; it takes its place.
  list->refresh();
  settle();
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"8"})) << "the older page is dropped";
  // The count starts over from the first page, so the next page is 2 again, whatever had been
  // loaded before.
  EXPECT_EQ(list->page(), 2);
}

TEST_F(CollectedControllerTest, APullInTheRemovalModeLeavesItAndReplacesTheRows) {
  auto list = open(channels()[3], listed(items({"1", "2"})));
  ASSERT_TRUE(harness->tap("批量操作"));
  settle();
  // The marked item is missing from the next reply, so its mark has nowhere to survive.
  mark("条目1");
  server.on(kNewsList, FakeReply::json(listed(items({"2", "6"}))));
  table()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_EQ(rightTitle(list), "批量操作");
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"2", "6"}));
  // Marks live on the items, and the reload brings new ones, so the list starts unmarked and
  // outside the removal mode.
  EXPECT_EQ(marks(*list), 0u);
  EXPECT_EQ(server.requestsTo(kNewsList).back().param("page"), "1");
}

TEST_F(CollectedControllerTest, IdsThatCannotBeSentAreNeverSent) {
  base::Value list = base::Value::array();
  // The batch joins its ids with commas, so an id holding a comma would read as two ids, 1 and 2.
  list.push_back({{"id", "1,2"}, {"title", "逗号"}});
  list.push_back({{"title", "无编号"}});
  // A numeric id is accepted and becomes the text "7"; it is the one sendable id of the three.
  list.push_back({{"id", 7}, {"title", "数字"}});
  // Pill and consult, one channel from each family of routes.
  for (std::size_t c : {std::size_t{1}, std::size_t{3}}) {
    const Channel& channel = channels()[c];
    SCOPED_TRACE(channel.flag);
    auto screen = open(channel, listed(list));
    EXPECT_EQ(ids(*screen), (std::vector<std::string>{"1,2", "", "7"}));
    server.on(channel.deleteRoute, FakeReply::json(coded(0)));
    swipeAway("逗号");
    swipeAway("无编号");
    EXPECT_EQ(messages(), (std::vector<std::string>{"对不起！请求失败", "对不起！请求失败"}));
    ASSERT_TRUE(harness->tap("批量操作"));
    settle();
    mark("逗号");
    mark("数字");
    // One unusable id stops the whole batch: item 7 could be sent, yet no request goes out and the
    // three rows stay.
    ASSERT_TRUE(harness->tap("删除"));
    settle();
    EXPECT_EQ(messages(), (std::vector<std::string>{"对不起, 删除失败"}));
    EXPECT_TRUE(server.requestsTo(channel.deleteRoute).empty());
    EXPECT_EQ(screen->arrCollected().size(), 3u);
  }
}

TEST_F(CollectedControllerTest, EachRowOpensItsItemsPageWithTheListsChannel) {
  for (const Channel& c : channels()) {
    SCOPED_TRACE(c.flag);
    auto list = open(c, listed(items({"3", "4"})));
    ASSERT_TRUE(harness->tap("条目4"));
    settle();
    auto page = top();
    // The flag is a C string, so it is wrapped to compare the text instead of the pointer.
    if (std::string(c.flag) == "guide") {
      auto guide = std::dynamic_pointer_cast<ClinicGuideInfoViewController>(page);
      ASSERT_TRUE(guide);
      EXPECT_EQ(guide->modelData()->id, "4");
      // The download address carries both the item and the signed-in user, and the task name below
      // is built from that same ending.
      EXPECT_NE(guide->modelData()->downloadurl.find("id=4&userid=10086"), std::string::npos);
      EXPECT_EQ(guide->modelData()->taskName, "id=4&userid=10086.pdf");
    } else if (std::string(c.flag) == "pill") {
      auto pill = std::dynamic_pointer_cast<PillDetailController>(page);
      ASSERT_TRUE(pill);
      EXPECT_EQ(pill->model().id, "4");
      // The page receives the list's channel number, 2 for pill and 1 for checkBook.
      EXPECT_EQ(pill->channel(), 2);
      EXPECT_EQ(pill->title(), "条目4");
    } else if (std::string(c.flag) == "checkBook") {
      auto check = std::dynamic_pointer_cast<CheckDetailController>(page);
      ASSERT_TRUE(check);
      EXPECT_EQ(check->model().id, "4");
      EXPECT_EQ(check->channel(), 1);
      EXPECT_EQ(check->title(), "条目4");
    } else {
      auto article = std::dynamic_pointer_cast<ConsultDetailController>(page);
      ASSERT_TRUE(article);
      EXPECT_EQ(article->articleModel().id, "4");
      EXPECT_EQ(article->themeid(), "4");
    }
    // Popped without animation so that the list is on top again before the next channel opens its
    // own.
    navigation->popViewControllerAnimated(false);
    settle();
  }
}

TEST_F(CollectedControllerTest, AnItemUncollectedOnItsPageLeavesTheListAndTheBarStays) {
  server.on("static/item.html", FakeReply::text("<html><title>i</title><body>正文</body></html>"));
  // Tells the page that its item is already collected, so the tap on its button withdraws the
  // collection.
  server.on("shouce/index.interface.php?c=status&a=status",
            FakeReply::json({{"code", 0}, {"list", {{"iscollection", 1}}}}));
  server.on("shouce/index.interface.php?c=collection&a=collection", FakeReply::json({{"code", 2}, {"msg", "取消收藏成功"}}));
  server.on("zixun/index.interface.php?c=article&a=msg",
            FakeReply::json({{"code", 0}, {"list", {{"colle", true}, {"praise", false}, {"commNum", "0"}}}}));
  // The families answer a withdrawal differently: code 1 here, code 2 on the handbook route above.
  server.on("zixun/index.interface.php?c=collection&a=actionAdd", FakeReply::json({{"code", 1}, {"msg", "已取消收藏"}}));
  for (const Channel& c : channels()) {
    SCOPED_TRACE(c.flag);
    base::Value list = items({"3", "4"});
    // The default item address points at a host the fake server does not stand for, so each item
    // gets a page this server can answer.
    for (auto& item : list) item["url"] = server.url("static/item.html");
    auto screen = open(c, listed(list));
    ASSERT_TRUE(harness->tap("条目3"));
    settle();
    auto page = top();
    ASSERT_NE(page, screen);
    // Each kind of page has its own way to the collect action: the guide through its menu, the
    // handbook pages through their button, and the article through the icon in the bar.
    if (auto guide = std::dynamic_pointer_cast<ClinicGuideInfoViewController>(page)) {
      guide->menuAction();
      settle();
      ASSERT_TRUE(harness->tap("收藏")) << harness->lastError();
    } else if (auto item = std::dynamic_pointer_cast<HandbookItemPageBase>(page)) {
      ASSERT_TRUE(item->collectButton());
      ASSERT_TRUE(harness->tap(item->collectButton())) << harness->lastError();
    } else {
      auto icon = std::dynamic_pointer_cast<ui::Button>(page->navigationItem()->rightBarButtonItem()->customView());
      ASSERT_TRUE(icon);
      ASSERT_TRUE(harness->tap(icon)) << harness->lastError();
    }
    settle();
    // The first settle takes in the answer; the extra second lets the page close by itself, and
    // the list is checked after that.
    harness->advance(1);
    settle();
    EXPECT_EQ(top(), screen) << "the page closed";
    EXPECT_EQ(ids(*screen), (std::vector<std::string>{"4"}));
    EXPECT_EQ(rightTitle(screen), "批量操作") << "the bar stays as it was";
    while (!harness->alerts().empty()) ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
}

TEST_F(CollectedControllerTest, LosingTheLastRowToItsPageLeavesAnEmptyTableWithTheButton) {
  server.on("static/item.html", FakeReply::text("<html><title>i</title><body>正文</body></html>"));
  server.on("shouce/index.interface.php?c=status&a=status",
            FakeReply::json({{"code", 0}, {"list", {{"iscollection", 1}}}}));
  server.on("shouce/index.interface.php?c=collection&a=collection", FakeReply::json({{"code", 2}, {"msg", "取消收藏成功"}}));
  base::Value list = items({"3"});
  list[0]["url"] = server.url("static/item.html");
  auto screen = open(channels()[2], listed(list));
  ASSERT_TRUE(harness->tap("条目3"));
  settle();
  auto page = std::dynamic_pointer_cast<HandbookItemPageBase>(top());
  ASSERT_TRUE(page && page->collectButton());
  ASSERT_TRUE(harness->tap(page->collectButton())) << harness->lastError();
  settle();
  harness->advance(1);
  settle();
  EXPECT_EQ(top(), screen);
  EXPECT_TRUE(screen->arrCollected().empty());
  // Differs from a swipe on the last row: here the right button stays and the empty view does not
  // appear.
  EXPECT_EQ(rightTitle(screen), "批量操作");
  EXPECT_FALSE(harness->shows("抱歉，您暂时没有任何收藏"));
}

TEST_F(CollectedControllerTest, AGuideOpensWithTheStateItsRecordRemembers) {
  const std::string url = server.baseURL() + "shouce/index.interface.php?c=download&a=download&id=4&userid=10086";
  // The record is found by its address, which must match the one the list builds for item 4
  // character for character, user id included. It is written before the list opens, so the item
  // comes up with that state.
  LiteratureScreens::recordDownload(url, "/tmp/x.pdf", 1.0, 1, "条目4", "10086");
  open(channels()[0], listed(items({"4"})));
  ASSERT_TRUE(harness->tap("条目4"));
  settle();
  auto guide = std::dynamic_pointer_cast<ClinicGuideInfoViewController>(top());
  ASSERT_TRUE(guide);
  EXPECT_EQ(guide->modelData()->downloadurl, url);
  EXPECT_EQ(guide->modelData()->state(), ClinicGuideModel::Done);
  EXPECT_DOUBLE_EQ(guide->modelData()->progress(), 1.0);
}

}  // namespace
}  // namespace collections_test
