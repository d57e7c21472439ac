// The collected literature: its requests, a reload of page 1 at every appearance, the empty
// and the last pages, the removal mode and the single removal with their refusals and
// failures, the table's height, the record's page and what it un-collects, and input the
// list cannot use.

#include <gtest/gtest.h>

#include "CollectionsFixture.h"
#include "Literature/ArticleCollectController.h"
#include "Literature/MedicineViewController.h"
#include "Tool/ApiSign.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace collections_test {
namespace {

using testing_support::FakeReply;

constexpr const char* kList = "index.interface.php?a=literature&m=zpClist";
constexpr const char* kRemove = "index.interface.php?a=literature&m=zpDelshoucang";
constexpr const char* kDetail = "index.interface.php?a=literature&m=zpDetails";

// Collected records with the ids, titled "文献ID".
base::Value records(const std::vector<std::string>& ids) {
  base::Value list = base::Value::array();
  // The id and the lid differ on purpose: "12" gives id "c12" and lid "12". A request that took
  // the wrong one of the two would show up at once in the expected forms.
  for (const auto& id : ids)
    list.push_back({{"id", "c" + id}, {"lid", id}, {"createtime", 1430000000}, {"uid", "10086"},
                    {"title", "文献" + id}, {"DBID", "WF_QK"}});
  return list;
}

// Base of the list tests. A test registers a reply, pushes the screen through openList(), and then
// reads the result from three sides: the requests the server recorded, the controller's rows, and
// the views on top of the navigation.
class ArticleCollectControllerTest : public CollectionsTest {
 protected:
  // The reply has to be registered before the push, because the appearance itself asks for page 1.
  // Calling this again pushes a second list over the first.
  std::shared_ptr<ArticleCollectController> openList(const base::Value& reply) {
    server.on(kList, FakeReply::json(reply));
    auto list = AllocDeallocViewController::create<ArticleCollectController>();
    push(list);
    return list;
  }
  // Looks among the direct subviews of whatever screen is on top, so after another push it reads
  // the newer screen. It gives null when that screen has no table, and the tests dereference the
  // result unchecked.
  std::shared_ptr<ui::TableView> table() const {
    for (const auto& view : top()->view()->subviews())
      if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) return table;
    return nullptr;
  }
  static std::string rightTitle(const std::shared_ptr<ArticleCollectController>& list) {
    auto item = list->navigationItem()->rightBarButtonItem();
    auto button = item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
    return button ? button->currentTitle() : std::string("<none>");
  }
  static std::vector<std::string> lids(const ArticleCollectController& list) {
    std::vector<std::string> found;
    for (const auto& row : list.dataArray()) found.push_back(row->lid);
    return found;
  }
  // The delete button is looked for after the swipe that uncovers it. ASSERT_TRUE returns from
  // this helper alone, so after a failure here the calling test still goes on to its own checks.
  void swipeAway(const std::string& title) {
    ASSERT_TRUE(harness->swipe(harness->find(title), ui::SwipeGestureRecognizer::Left)) << harness->lastError();
    ASSERT_TRUE(harness->tap("删除")) << harness->lastError();
    settle();
  }
  // Sets the mark on the row object itself, which the controller shares through the pointer,
  // instead of tapping the cell. The index is not checked against the list.
  void markRow(const ArticleCollectController& list, std::size_t row) { list.dataArray()[row]->needCancel = true; }
};

TEST_F(ArticleCollectControllerTest, TheRequestsAskPagesWithoutASizeAndRemoveOneOrSeveralByLid) {
  auto list = openList(listed(records({"12", "33", "40"})));
  auto asked = server.requestsTo(kList);
  ASSERT_EQ(asked.size(), 1u);
  // The pairs are compared as an ordered list, so an added, dropped or moved parameter fails as
  // well. That is how the absence of a page size is checked.
  EXPECT_EQ(formOf(asked.back()), (std::vector<std::pair<std::string, std::string>>{
                                      {"a", "literature"}, {"m", "zpClist"}, {"bind", "10086"}, {"page", "1"},
                                      {"uid", "10086"}, {"sign", ApiSign::bind("10086")}}));
  ASSERT_TRUE(harness->tap("批量操作"));
  settle();
  // Row 2 is marked before row 0, yet the request below must carry "12,40": the lids are joined in
  // the order of the list, not in the order of marking.
  markRow(*list, 2);
  markRow(*list, 0);
  server.on(kRemove, FakeReply::json(coded(0)));
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  auto removals = server.requestsTo(kRemove);
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(formOf(removals.back()), (std::vector<std::pair<std::string, std::string>>{
                                         {"a", "literature"}, {"m", "zpDelshoucang"}, {"bind", "10086"},
                                         {"uid", "10086"}, {"lid", "12,40"}, {"sign", ApiSign::bind("10086")},
                                         {"type", "all"}}));
  // Lids 12 and 40 stood at rows 0 and 2, so 33 is what remains. The right button reading "批量操作"
  // again shows that the successful removal also left the removal mode.
  EXPECT_EQ(lids(*list), (std::vector<std::string>{"33"}));
  EXPECT_EQ(rightTitle(list), "批量操作");

  // The swipe is answered by the reply registered for the batch. Its request differs from the
  // batch in two values: the single lid and the type "del" in place of "all".
  swipeAway("文献33");
  removals = server.requestsTo(kRemove);
  ASSERT_EQ(removals.size(), 2u);
  EXPECT_EQ(removals.back().param("lid"), "33");
  EXPECT_EQ(removals.back().param("type"), "del");
  EXPECT_TRUE(list->dataArray().empty());
  EXPECT_EQ(rightTitle(list), "<none>") << "the last row by swipe leaves no right button";
}

TEST_F(ArticleCollectControllerTest, ASecondDeleteTapWhileTheBatchRemovalIsOutSendsNothing) {
  auto list = openList(listed(records({"12", "33"})));
  ASSERT_TRUE(harness->tap("批量操作"));
  settle();
  markRow(*list, 0);
  FakeReply slow = FakeReply::json(coded(0));
  // The delay opens a window in which the first removal is sent but not yet answered; the second
  // tap has to fall into it.
  slow.delay = 0.5;
  server.on(kRemove, slow);
  ASSERT_TRUE(harness->tap("删除"));
  // Waits until the server has the first request. Without this the second tap could come before
  // anything was sent, and the test would not show that an outstanding removal blocks another.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kRemove).size() == 1; }));
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  EXPECT_EQ(server.requestsTo(kRemove).size(), 1u);
  EXPECT_EQ(lids(*list), (std::vector<std::string>{"33"}));
  // A second batch proves that the block is lifted by the answer. The mode has to be entered again
  // first, since the success ended it.
  ASSERT_TRUE(harness->tap("批量操作"));
  settle();
  markRow(*list, 0);
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  EXPECT_EQ(server.requestsTo(kRemove).size(), 2u) << "the next batch goes once the first was answered";
}

TEST_F(ArticleCollectControllerTest, EveryAppearanceReloadsPageOneAndAnUnCollectedRecordIsGone) {
  auto list = openList(listed(records({"12", "40"})));
  // pageOne() holds the page to ask for next: 2 as soon as page 1 has arrived.
  EXPECT_EQ(list->pageOne(), 2);
  server.on(kDetail, FakeReply::json({{"code", 0}, {"Title", "文献12"}, {"ArticleID", "12"}, {"info", "已收藏"}}));
  ASSERT_TRUE(harness->tap("文献12"));
  settle();
  auto page = std::dynamic_pointer_cast<MedicineViewController>(top());
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->isCollectList());
  auto detail = server.requestsTo(kDetail);
  ASSERT_EQ(detail.size(), 1u);
  // The record's page is asked for with the lid "12", although the parameter is called id; the
  // row's own id would be "c12".
  EXPECT_EQ(detail.back().param("id"), "12");
  EXPECT_EQ(detail.back().param("DBID"), "WF_QK");

  // The new list is registered before the pop, because the list reloads as soon as it appears
  // again. Two list requests in all are then right: one from opening, one from coming back.
  server.on(kList, FakeReply::json(listed(records({"40"}))));
  navigation->popViewControllerAnimated(false);
  settle();
  const auto asked = server.requestsTo(kList);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked.back().param("page"), "1");
  EXPECT_EQ(lids(*list), (std::vector<std::string>{"40"}));
}

TEST_F(ArticleCollectControllerTest, APageDeepInTheListAsksForItsOwnRowsAlone) {
  // Ids are page * 100 + i, so page 1 brings 101 to 120, page 2 brings 201 to 220 and page 100
  // brings 10001 to 10020. No two pages share an id, and each is a full page of twenty.
  const auto pageOf = [](int page) {
    std::vector<std::string> ids;
    for (int i = 1; i <= 20; ++i) ids.push_back(std::to_string(page * 100 + i));
    return listed(records(ids));
  };
  auto list = openList(pageOf(1));
  // Starts at 1 because openList() already brought the first page. The same variable goes to both
  // calls, so the second goes on from page 10 rather than from the start.
  int pages = 1;
  const int at10 = pulledTo(10, pages, *table(), kList, pageOf);
  const int at100 = pulledTo(100, pages, *table(), kList, pageOf);
  EXPECT_EQ(list->dataArray().size(), 100u * 20);
  EXPECT_EQ(server.requestsTo(kList).back().param("page"), "100");
  // Both numbers count the row heights asked for while one page is added. At page 100 there are
  // 1980 rows above the new ones; asking for those again would give 2000 instead of 20, and
  // scrolling would get slower with each page.
  EXPECT_EQ(at100, at10) << "page 10 asked " << at10 << " heights";
  EXPECT_EQ(at100, 20) << "its own twenty rows";
}

TEST_F(ArticleCollectControllerTest, AnEmptyFirstLoadShowsThePlaceholderAndALaterEmptyPageSaysNoMore) {
  auto empty = openList(listed(base::Value::array()));
  EXPECT_TRUE(harness->shows("抱歉，您暂时没有任何收藏"));
  EXPECT_EQ(rightTitle(empty), "<none>");
  EXPECT_EQ(empty->view()->backgroundColor(), ui::Color::whiteColor());
  // With no rows the table shrinks to nothing, leaving the placeholder on the white view.
  EXPECT_EQ(table()->frame().height(), 0);

  auto list = openList(listed(records({"1", "2"})));
  server.on(kList, FakeReply::json(listed(base::Value::array())));
  // The result is dropped on purpose: taking the messages here leaves just the later ones for the
  // exact comparison below.
  messages();
  table()->refreshFooter()->beginRefreshing();
  settle();
  EXPECT_EQ(messages(), (std::vector<std::string>{"没有更多了"}));
  EXPECT_TRUE(table()->refreshFooter()->isHidden());
  EXPECT_TRUE(table()->refreshHeader()->isHidden());
  EXPECT_EQ(lids(*list), (std::vector<std::string>{"1", "2"}));
  // The placeholder belongs to an empty list, not to an empty page: here two rows are still shown,
  // so the message alone tells the user that nothing follows.
  EXPECT_FALSE(harness->shows("抱歉，您暂时没有任何收藏"));
}

TEST_F(ArticleCollectControllerTest, RemovalsThatFailOrAreRefusedKeepTheRowsAndSaySo) {
  struct Case {
    bool batch;
    FakeReply reply;
    const char* message;
  };
  // The two ways of removing have their own wording. A batch treats a refusal and a reply without
  // a code alike and names the network on status 500; a single removal says "请求失败" for a refusal
  // or unreadable text and "删除失败" on status 500.
  const Case cases[] = {
      {true, FakeReply::json(coded(1)), "对不起, 删除失败"},
      {true, FakeReply::json({{"msg", "no code"}}), "对不起, 删除失败"},
      {true, FakeReply::text("", "text/html", 500), "对不起！网络原因，删除失败！"},
      {false, FakeReply::json(coded(1)), "对不起！请求失败"},
      {false, FakeReply::text("oops", "text/plain"), "对不起！请求失败"},
      {false, FakeReply::text("", "text/html", 500), "对不起！删除失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto list = openList(listed(records({"5", "6"})));
    server.on(kRemove, c.reply);
    messages();
    if (c.batch) {
      ASSERT_TRUE(harness->tap("批量操作"));
      settle();
      markRow(*list, 1);
      ASSERT_TRUE(harness->tap("删除"));
      settle();
      // A failed batch keeps both the mode and the marks, so the user can tap delete again without
      // choosing the rows anew.
      EXPECT_EQ(rightTitle(list), "删除") << "the removal mode stays";
      EXPECT_TRUE(list->dataArray()[1]->needCancel);
    } else {
      swipeAway("文献6");
    }
    EXPECT_EQ(messages(), (std::vector<std::string>{c.message}));
    EXPECT_EQ(lids(*list), (std::vector<std::string>{"5", "6"}));
  }
  // A delete tap with nothing marked is answered by a hint to choose something.
  auto list = openList(listed(records({"5"})));
  ASSERT_TRUE(harness->tap("批量操作"));
  settle();
  messages();
  ASSERT_TRUE(harness->tap("删除"));
  settle();
  EXPECT_EQ(messages(), (std::vector<std::string>{"请选择删除项"}));
}

TEST_F(ArticleCollectControllerTest, TheTableIsAsHighAsItsRowsButNeverPastTheScreen) {
  openList(listed(records({"1", "2", "3"})));
  // A row is 63 points high, so three rows make a table of 189 points.
  EXPECT_EQ(table()->frame().height(), 3 * 63);
  std::vector<std::string> many;
  for (int i = 1; i <= 30; ++i) many.push_back(std::to_string(i));
  auto list = openList(listed(records(many)));
  // Thirty rows would need 30 * 63 = 1890 points, so the view's height is the limit here. The
  // check for more than 0 keeps a collapsed table from passing.
  EXPECT_LE(table()->frame().height(), list->view()->bounds().height());
  EXPECT_GT(table()->frame().height(), 0);
}

TEST_F(ArticleCollectControllerTest, ASupersededPageIsDroppedAndARemovalAnsweredAfterAReloadFindsItsRowByLid) {
  auto list = openList(listed(records({"1", "2", "3"})));
  FakeReply slow = FakeReply::json(listed(records({"99"})));
  // Lid 99 stands for the next page that comes too late. If the reload did not supersede it, the
  // list below would end in 99.
  slow.delay = 0.4;
  server.on(kList, slow);
  table()->refreshFooter()->beginRefreshing();
  server.on(kList, FakeReply::json(listed(records({"7", "1"}))));
  table()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_EQ(lids(*list), (std::vector<std::string>{"7", "1"})) << "the next page on its way is dropped";

  FakeReply slowRemoval = FakeReply::json(coded(0));
  slowRemoval.delay = 0.4;
  server.on(kRemove, slowRemoval);
  // The removal is started directly for row 1, which holds lid 1 at this moment. The reload that
  // overtakes its answer puts 8 in front, so row 1 is then lid 7. Removing by position would leave
  // 8 and 1; removing by lid leaves 8 and 7.
  list->commitEditingStyle(*table(), ui::TableViewCell::EditingStyle::Delete, ui::IndexPath{0, 1});
  server.on(kList, FakeReply::json(listed(records({"8", "7", "1"}))));
  table()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_EQ(lids(*list), (std::vector<std::string>{"8", "7"}));
  // The table has to be told as well: its row count must agree with the two rows left in the data.
  EXPECT_EQ(table()->numberOfRowsInSection(0), 2);
}

TEST_F(ArticleCollectControllerTest, RowsWithoutLidOrAListThatIsNoArrayAreTakenAsTheyCome) {
  auto list = openList({{"code", 0}, {"list", {{"title", "无编号"}}}});
  EXPECT_EQ(list->dataArray().size(), 0u) << "an object is no list";
  // The array's one record has no lid, and still it makes a row. Its numeric createtime 5 is read
  // as the text "5".
  list = openList({{"code", 0}, {"list", base::Value::array({{{"title", "无编号"}, {"createtime", 5}}})}});
  ASSERT_EQ(list->dataArray().size(), 1u);
  EXPECT_EQ(list->dataArray()[0]->createtime, "5");
  server.on(kDetail, FakeReply::json(coded(1)));
  ASSERT_TRUE(harness->tap("无编号"));
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<MedicineViewController>(top())) << "the record's page shows its own failure";
}

}  // namespace
}  // namespace collections_test
