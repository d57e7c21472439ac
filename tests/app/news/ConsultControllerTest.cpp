// The news columns: what opening shows, the request of every list, paging, the cache files
// and the offline opening, refusals and failures, the column bar and the pager, and what
// late, doubled and odd replies leave.

#include <fstream>
#include <string>
#include <vector>

#include "News/ConsultDetailController.h"
#include "News/SearchController.h"
#include "NewsFixture.h"
#include "support/CountedTableAsks.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"

namespace news_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// Drives the whole news screen against a fake server: a test opens it with a reply, pulls, taps or
// swipes, and then compares the rows shown, the requests received and the cache file. Tables and
// cache files are numbered from 1 in the order of the column bar, so the third column is shown(3)
// and consult_3.arch, while the pager counts from 0. articles takes the count before the first
// number, titles the first number before the count: articles(20, 101) shows as titles(101, 20).
TEST_F(NewsTest, OpeningShowsTheColumnBarAndTheRowsOfTheFirstColumn) {
  // The event log may already hold entries, so the test remembers its length and compares only
  // what opening adds.
  const std::size_t eventsBefore = services::Analytics::shared()->events().size();
  open(page(articles(2)));
  const auto events = services::Analytics::shared()->events();
  EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(eventsBefore), events.end()),
            std::vector<std::string>{"Medicalinformation"})
      << "the screen's own event, once";
  EXPECT_EQ(screen->title(), "医学资讯");
  for (const char* column : {"首页", "医学进展", "资讯头条", "最新会议", "医改政策", "医生故事", "生物医药", "考试科研"})
    EXPECT_TRUE(harness.shows(column)) << column;
  EXPECT_TRUE(columnButton("首页")->isSelected());
  EXPECT_FALSE(harness.findShowing("全部")) << "the sub-column bar shows only with 医学进展";
  EXPECT_TRUE(harness.findPicture("search_glass"));
  EXPECT_EQ(asked(), 1u);
  EXPECT_EQ(shown(1), titles(1, 2));
  EXPECT_EQ(cellTexts(1, 1),
            (std::vector<std::string>{"资讯2", "2026-11-28", "2"}));
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_FALSE(hasEmptyView(1));
}

TEST_F(NewsTest, EveryListAsksItsOwnPageSignedWithItsIdForTheDoctorOrAVisitor) {
  // The ids follow no order of the bar, so each is written out. The sub-columns of 医学进展 ask with
  // type 1, except 全部, which asks again with the id and type of 医学进展 itself.
  const struct {
    const char* tap;  // nothing: the first page asked when the screen opens
    int id;
    int type;
  } lists[] = {
      {nullptr, 0, 2},  {"医学进展", 1, 2}, {"内科", 2, 1},     {"外科", 9, 1},     {"妇产科", 3, 1},
      {"儿科", 4, 1},   {"其他", 5, 1},     {"全部", 1, 2},     {"资讯头条", 15, 2}, {"最新会议", 31, 2},
      {"医改政策", 16, 2}, {"医生故事", 17, 2}, {"生物医药", 10, 2}, {"考试科研", 30, 2},
  };
  // The visitor goes first, since signing in lasts for the rest of the test; each round opens the
  // screen anew so that its lists start empty.
  for (bool doctor : {false, true}) {
    SCOPED_TRACE(doctor ? "doctor" : "visitor");
    if (doctor) signIn();
    open();
    for (const auto& list : lists) {
      SCOPED_TRACE(list.tap ? list.tap : "opening");
      if (list.tap) {
        const std::size_t before = asked();
        tap(list.tap);
        idle();
        // Exactly one request for each tap; otherwise lastRequest below could belong to another
        // list.
        ASSERT_EQ(asked(), before + 1);
      }
      const auto request = lastRequest();
      EXPECT_EQ(request.method, "POST");
      EXPECT_EQ(request.route.path, "zixun/index.interface.php");
      std::vector<std::string> names;
      for (const auto& [name, value] : request.form) names.push_back(name);
      // The order of the names is compared too, with c and a standing in the form beside the rest.
      EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "page", "pagesize", "id", "type", "sign", "userid"}));
      EXPECT_EQ(request.param("c"), "article");
      EXPECT_EQ(request.param("a"), "list");
      EXPECT_EQ(request.param("page"), "1");
      EXPECT_EQ(request.param("pagesize"), "20");
      EXPECT_EQ(request.param("id"), std::to_string(list.id));
      EXPECT_EQ(request.param("type"), std::to_string(list.type));
      EXPECT_EQ(request.param("sign"), sign(std::to_string(list.id)));
      EXPECT_EQ(request.param("userid"), doctor ? kPid : "0");
    }
  }
}

TEST_F(NewsTest, OfflineTheColumnShowsItsCachedRowsAsksNothingAndGoesOnAfterThem) {
  // The next page is the number of full pages of twenty held, plus one: 0 rows give page 1, 25
  // give 25 / 20 + 1 = 2, and 40 give 3.
  const struct {
    int cached;
    const char* nextPage;
  } cases[] = {{0, "1"}, {25, "2"}, {40, "3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cached);
    writeCache("consult_1.arch", articles(c.cached));
    online(false);
    const std::size_t before = asked();
    open();
    EXPECT_EQ(asked(), before);
    EXPECT_EQ(shown(1), titles(1, c.cached));
    EXPECT_EQ(hasEmptyView(1), c.cached == 0);
    EXPECT_EQ(harness.shows(kEmptyText), c.cached == 0);
    ASSERT_EQ(harness.alerts().size(), 1u);
    EXPECT_EQ(harness.alerts().front()->title(), kOffline);
    // Dismissed here so that the next round finds its own alert alone.
    ASSERT_TRUE(harness.pressAlertButton("我知道了")) << harness.lastError();

    online(true);
    // These rows are numbered from 100, outside the cached ones, so none is dropped as already
    // listed: 25 cached rows become 45.
    const auto request = ask(page(articles(20, 100)), [&] { pullUp(1); });
    EXPECT_EQ(request.param("page"), c.nextPage);
    EXPECT_EQ(shown(1).size(), static_cast<std::size_t>(c.cached == 0 ? 20 : c.cached + 20));
    EXPECT_FALSE(hasEmptyView(1));
    std::filesystem::remove(cacheFile("consult_1.arch"));
  }
}

// A column started offline from its kept copy (one page and five rows of the next, in pages of
// twenty) goes on online with the page holding the row after them: page 2, whose first five rows
// it holds already and lists once; then page 3.
TEST_F(NewsTest, AColumnStartedFromItsKeptCopyAsksThePageHoldingTheNextRowAndListsEveryRowOnce) {
  writeCache("consult_1.arch", articles(25));
  online(false);
  open();
  ASSERT_TRUE(harness.pressAlertButton("我知道了")) << harness.lastError();
  EXPECT_EQ(shown(1), titles(1, 25));

  online(true);
  // Page 2 covers rows 21 to 40 and here returns only 21 to 25, all held already. It adds nothing,
  // yet it counts as loaded, so the next pull asks page 3.
  EXPECT_EQ(ask(page(articles(5, 21)), [&] { pullUp(1); }).param("page"), "2");
  EXPECT_EQ(shown(1), titles(1, 25)) << "the page as it was kept adds nothing";
  EXPECT_EQ(ask(page(articles(20, 41)), [&] { pullUp(1); }).param("page"), "3");
  // The 25 kept rows and the twenty of page 3.
  EXPECT_EQ(shown(1).size(), 45u);

  // Starts over from the same 25 rows, this time with a page 2 that has filled up: 21 to 25 are
  // dropped as known and 26 to 40 are added, which makes 40.
  writeCache("consult_1.arch", articles(25));
  online(false);
  open();
  ASSERT_TRUE(harness.pressAlertButton("我知道了")) << harness.lastError();
  online(true);
  EXPECT_EQ(ask(page(articles(20, 21)), [&] { pullUp(1); }).param("page"), "2");
  EXPECT_EQ(shown(1), titles(1, 40)) << "the rows that joined page 2 since, after the kept ones";
  EXPECT_EQ(titlesOf(*readCache("consult_1.arch")), titles(1, 40));
}

TEST_F(NewsTest, ThreePagesHoldSixtyRowsOnceEachAndTheFileTheFirstFortyNullsAsEmptyTexts) {
  Value first = articles(20);
  // A property list has no null, so these two fields must be turned into empty texts before the
  // row can be stored.
  first[4]["author"] = nullptr;
  first[4]["image"] = nullptr;
  open(page(first));
  EXPECT_EQ(ask(page(articles(20, 21)), [&] { pullUp(1); }).param("page"), "2");
  EXPECT_EQ(ask(page(articles(20, 41)), [&] { pullUp(1); }).param("page"), "3");
  EXPECT_EQ(shown(1), titles(1, 60));

  std::ifstream file(cacheFile("consult_1.arch"));
  std::string head(5, '\0');
  file.read(head.data(), 5);
  EXPECT_EQ(head, "<?xml") << "an XML property list";
  auto cached = readCache("consult_1.arch");
  ASSERT_TRUE(cached);
  // The file stops at forty rows, two pages, though sixty are on the screen.
  EXPECT_EQ(titlesOf(*cached), titles(1, 40));
  EXPECT_EQ((*cached)[4]["author"], "");
  EXPECT_EQ((*cached)[4]["image"], "");
  // A row without nulls comes back from the file equal in every field, not just in its title.
  EXPECT_EQ((*cached)[5], article(6)) << "rows are kept as the server sent them";
}

// Guards the cost of paging: adding a page must ask the table for the heights of the new rows
// only, however many stand above them. Asking again for all rows would make page 100 a hundred
// times as dear as page 1.
TEST_F(NewsTest, APageDeepInAColumnAsksForItsOwnRowsAloneWhateverItFollows) {
  open(page(articles(20)));
  auto list = table(1);
  auto counted = testing_support::CountedTableAsks::between(*list);
  // Settles the first page's layout before counting, so that its questions are not charged to page
  // 2.
  list->layoutIfNeeded();
  // Kept outside the lambda so that the second call goes on from page 10 to page 100 instead of
  // loading the column again.
  int pages = 1;
  // The rows' heights the page `depth` asks of the column.
  const auto lastPageAt = [&](int depth) {
    int asked = 0;
    for (; pages < depth; ++pages) {
      // Only the heights asked while the page is fetched and added count; the scroll and layout
      // that follow come after the difference is taken. With pages at 1 the request brings
      // articles 21 to 40.
      const int before = counted->rowHeights;
      ask(page(articles(20, 20 * pages + 1)), [&] { pullUp(1); });
      asked = counted->rowHeights - before;
      // Goes to the bottom after each page, as a reader would, so that the next one is added with
      // the last rows in view.
      list->setContentOffset(list->maximumContentOffset());
      list->layoutIfNeeded();
    }
    return asked;
  };
  const int at10 = lastPageAt(10);
  const int at100 = lastPageAt(100);
  EXPECT_EQ(list->numberOfRowsInSection(0), 100 * 20);
  EXPECT_EQ(lastRequest().param("page"), "100");
  EXPECT_EQ(at100, at10) << "page 10 asked " << at10 << " heights";
  EXPECT_EQ(at100, 20) << "its own twenty rows";
  // Rows count from 0 and articles from 1, so row 1999 shows article 2000.
  EXPECT_EQ(cellTexts(1, 100 * 20 - 1).at(0), "资讯2000") << "the last row shows the last article";
}

// An accepted but empty first page clears the list without counting as a failure: a passing
// message takes the place of the empty view, and the five rows in the file stay for an offline
// opening.
TEST_F(NewsTest, AFirstPageWithoutRowsSaysSoHidesTheFooterAndLeavesTheFileAlone) {
  open(page(articles(5)));
  ask(page(Value::array()), [&] { pullDown(1); });
  EXPECT_TRUE(shown(1).empty());
  EXPECT_TRUE(harness.shows("没有多余数据"));
  EXPECT_TRUE(table(1)->refreshFooter()->isHidden());
  EXPECT_FALSE(hasEmptyView(1));
  EXPECT_EQ(titlesOf(*readCache("consult_1.arch")), titles(1, 5));
  // The message still stands after 0.4 seconds and has gone by 0.9.
  harness.advance(0.4);
  EXPECT_TRUE(harness.shows("没有多余数据"));
  harness.advance(0.5);
  EXPECT_FALSE(harness.shows("没有多余数据"));
  ask(page(articles(20)), [&] { pullDown(1); });
  EXPECT_FALSE(table(1)->refreshFooter()->isHidden()) << "a reply shows the footer again";
}

// A refusal replaces the rows shown with those of the file and sets the page counter to match.
// Refused at page 5, the list falls from 80 rows to the 40 cached, and the next pull asks page 3,
// not 5 or 6; refused at page 3 it keeps its 40.
TEST_F(NewsTest, ARefusedPageShowsTheCachedRowsForAWhileSaysSoAndGoesOnAfterThem) {
  for (int refusedPage : {3, 5}) {
    SCOPED_TRACE(refusedPage);
    open(page(articles(20)));
    // Loads the pages before the refused one: page n begins at row 20 * (n - 1) + 1, so page 2 at
    // 21.
    for (int n = 2; n < refusedPage; ++n) ask(page(articles(20, 20 * (n - 1) + 1)), [&] { pullUp(1); });
    EXPECT_EQ(ask(refusal(), [&] { pullUp(1); }).param("page"), std::to_string(refusedPage));
    EXPECT_EQ(shown(1), titles(1, 40));
    EXPECT_TRUE(harness.shows("加载失败"));
    EXPECT_FALSE(harness.shows("服务器忙")) << "the reply's msg is not shown";
    harness.advance(0.7);
    EXPECT_TRUE(harness.shows("加载失败"));
    harness.advance(0.5);
    EXPECT_FALSE(harness.shows("加载失败"));
    EXPECT_FALSE(table(1)->refreshFooter()->isRefreshing());
    EXPECT_EQ(ask(page(articles(20, 41)), [&] { pullUp(1); }).param("page"), "3");
    EXPECT_EQ(shown(1), titles(1, 60));
  }
}

// The empty view waits for the message to go, so both are checked: absent right after the refusal,
// present 0.9 seconds later.
TEST_F(NewsTest, ARefusedFirstPageWithNothingCachedShowsTheEmptyViewOnceTheMessageHasGone) {
  open(refusal());
  EXPECT_TRUE(harness.shows("加载失败"));
  EXPECT_FALSE(hasEmptyView(1));
  harness.advance(0.9);
  EXPECT_TRUE(hasEmptyView(1));
}

// A failure, unlike a refusal, changes nothing the reader sees: no message, no return to the
// cached rows, no step of the counter. It only has to stop the pull view, or the next pull could
// not start.
TEST_F(NewsTest, AFailedRequestKeepsTheRowsShownAndStopsBothPullViews) {
  const struct {
    const char* name;
    FakeReply reply;
  } failures[] = {
      {"not JSON", FakeReply::text("<html>502</html>")},
      {"HTTP error", FakeReply::json(page(articles(20, 500)), 500)},
      {"no code", FakeReply::json({{"list", articles(20, 500)}})},
      {"list an object", FakeReply::json({{"code", 0}, {"list", {{"a", 1}}}})},
      {"list a text", FakeReply::json({{"code", 0}, {"list", "none"}})},
  };
  open(page(articles(20)));
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    for (bool down : {true, false}) {
      server.on(kListRoute, failure.reply);
      const std::size_t before = asked();
      if (down)
        pullDown(1);
      else
        pullUp(1);
      // Waits until the server has the request before landing the reply; otherwise the checks
      // could run before anything was asked and pass for nothing.
      ASSERT_TRUE(harness.runUntil([&] { return asked() > before; }));
      land();
      EXPECT_EQ(shown(1), titles(1, 20));
      EXPECT_FALSE(table(1)->refreshHeader()->isRefreshing());
      EXPECT_FALSE(table(1)->refreshFooter()->isRefreshing());
      EXPECT_FALSE(hasEmptyView(1));
      EXPECT_FALSE(harness.shows("加载失败"));
      EXPECT_FALSE(harness.shows("没有多余数据"));
    }
  }
  // The counter stayed: the next page is still the second.
  EXPECT_EQ(ask(page(articles(20, 21)), [&] { pullUp(1); }).param("page"), "2");
  EXPECT_EQ(titlesOf(*readCache("consult_1.arch")), titles(1, 40));
}

// With no rows on the screen to keep, a failure does turn to the file. Without a file the empty
// view comes at once, since no message stands before it.
TEST_F(NewsTest, AFailedFirstPageFallsBackToTheFileThenToTheEmptyView) {
  for (int cached : {12, 0}) {
    SCOPED_TRACE(cached);
    if (cached) writeCache("consult_1.arch", articles(cached));
    open(FakeReply::text("oops"));
    EXPECT_EQ(shown(1), titles(1, cached));
    EXPECT_EQ(hasEmptyView(1), cached == 0);
    EXPECT_FALSE(harness.shows("加载失败"));
    // The second round needs no file at all, so the first one's must go.
    std::filesystem::remove(cacheFile("consult_1.arch"));
  }
}

TEST_F(NewsTest, AColumnIsAskedOnlyWhileItsListIsEmptyAndSwipingSelectsAsATapDoes) {
  open();
  const auto tapped = ask(page(articles(3, 30)), [&] { tap("资讯头条"); });
  idle();
  EXPECT_EQ(tapped.param("id"), "15");
  // The third column is page 2 of the pager, two screen widths in.
  EXPECT_EQ(pager()->contentOffset().x, 2 * ui::Screen::main().bounds().width());
  tap("首页");
  idle();
  tap("资讯头条");
  idle();
  EXPECT_EQ(asked(), 2u) << "columns holding rows are not asked again";

  // Back to the first table, then a swipe to the fourth and to the third.
  tap("首页");
  idle();
  // The pager counts from 0, so page 3 is the fourth column, 最新会议, whose id is 31.
  const auto swiped = ask(page(articles(3, 40)), [&] { ASSERT_TRUE(pager()->swipeToPage(3)); });
  EXPECT_EQ(swiped.param("id"), "31");
  EXPECT_TRUE(columnButton("最新会议")->isSelected());
  ASSERT_TRUE(pager()->swipeToPage(2));
  land();
  EXPECT_TRUE(columnButton("资讯头条")->isSelected());
  EXPECT_FALSE(columnButton("最新会议")->isSelected());
  // Three in all: the opening, 资讯头条 and 最新会议. Swiping back to a column that holds rows asks
  // nothing.
  EXPECT_EQ(asked(), 3u);
  EXPECT_EQ(shown(3), titles(30, 3));
  EXPECT_EQ(shown(4), titles(40, 3));
}

TEST_F(NewsTest, TheColumnBarFollowsTheSelectionOnTheThreeKnownWidthsOnly) {
  // From the third button on, each moves the bar one step further: 59.2 at width 320, so 17.6,
  // 76.8, 136, 195.2. The last two share one offset of three steps, 3 * 59.2 = 177.6. The steps
  // are 70.2 at 375 and 78 at 414; at 600 the bar stays put.
  const struct {
    double width;
    double offsets[8];  // by tag 100 … 800
  } cases[] = {
      {320, {0, 0, 17.6, 76.8, 136, 195.2, 177.6, 177.6}},
      {375, {0, 0, 23.1, 93.3, 163.5, 233.7, 210.6, 210.6}},
      {414, {0, 0, 3, 81, 159, 237, 234, 234}},
      {600, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    ui::Screen::main().setSize({c.width, 667});
    open();
    // Goes from the last button to the first, so that the zeros of the first two are reached from
    // a bar that has been moved and not merely from its starting place.
    for (int i = 7; i >= 0; --i) {
      SCOPED_TRACE((i + 1) * 100);
      auto button = std::dynamic_pointer_cast<ui::Button>(columnButton("首页")->superview()->viewWithTag((i + 1) * 100));
      ASSERT_TRUE(button);
      auto bar = std::dynamic_pointer_cast<ui::ScrollView>(button->superview()->superview());
      screen->moveTitleBtn(*button);
      // Gives the bar time to finish moving before its offset is read.
      harness.advance(0.6);
      EXPECT_NEAR(bar->contentOffset().x, c.offsets[i], 0.01);
    }
  }
}

TEST_F(NewsTest, APullDownReplacesAPageUnderWayAndAPullUpWaitsForIt) {
  open(page(articles(20)));
  // A slow second page, then a pull-down: only the new first page stands.
  FakeReply slow = FakeReply::json(page(articles(20, 21)));
  slow.delay = 0.3;
  server.on(kListRoute, slow);
  pullUp(1);
  // The slow page must be under way at the server before the pull-down, or there would be nothing
  // to replace.
  ASSERT_TRUE(harness.runUntil([&] { return asked() == 2; }));
  const auto down = ask(page(articles(20, 101)), [&] { pullDown(1); });
  EXPECT_EQ(down.param("page"), "1");
  land();
  // Rows 101 to 120 alone: page 2, replying later, is neither added to the list nor written to the
  // file.
  EXPECT_EQ(shown(1), titles(101, 20));
  EXPECT_EQ(titlesOf(*readCache("consult_1.arch")), titles(101, 20));

  // Two quick pull-ups ask one page.
  server.on(kListRoute, slow);
  // Called directly, with nothing run in between, so the second call meets the first still waiting
  // and must be dropped.
  screen->loadOneData();
  screen->loadOneData();
  land();
  harness.advance(0.5);
  // The opening, the replaced page, the pull-down and one page for the two calls.
  EXPECT_EQ(asked(), 4u);
  EXPECT_EQ(lastRequest().param("page"), "2");
  EXPECT_EQ(shown(1).size(), 40u);
  EXPECT_EQ(ui::ProgressHUD::allHUDsForView(screen->view()).size(), 0u) << "every loading overlay went";
}

TEST_F(NewsTest, RepliesLandOnlyOnTheirOwnColumnAndNotAfterTheScreenClosed) {
  open();
  FakeReply slow = FakeReply::json(page(articles(3, 30)));
  // The delay lets the next column be chosen and asked while this reply is still on its way.
  slow.delay = 0.3;
  server.on(kListRoute, slow);
  tap("资讯头条");
  ASSERT_TRUE(harness.runUntil([&] { return asked() == 2; }));
  // The loading overlay stands over the bar: the column is chosen as a swipe would.
  server.on(kListRoute, FakeReply::json(page(articles(3, 40))));
  screen->chooseTitleAction(*columnButton("最新会议"));
  land();
  EXPECT_EQ(shown(3), titles(30, 3));
  EXPECT_EQ(shown(4), titles(40, 3));
  // The late reply goes to its own column's file too, although another column is in front by then.
  EXPECT_EQ(titlesOf(*readCache("consult_3.arch")), titles(30, 3));

  // A reply to a closed screen writes no file.
  server.on(kListRoute, slow);
  screen->chooseTitleAction(*columnButton("医改政策"));
  ASSERT_TRUE(harness.runUntil([&] { return asked() == 4; }));
  navigation->popViewControllerAnimated(false);
  base::RunLoop::main().runPending();
  // The test's own pointer has to go as well as the navigation's, or the screen would live on and
  // the reply would still find it.
  screen.reset();
  land();
  EXPECT_FALSE(std::filesystem::exists(cacheFile("consult_5.arch")));
}

TEST_F(NewsTest, OddRepliesAreReadLeniently) {
  const struct {
    const char* name;
    Value reply;
    std::vector<std::string> shownAfter;  // the first column after a pull-down
    bool saysFailed;                      // "加载失败" stands after the reply
  } cases[] = {
      {"code as text 0", {{"code", "0"}, {"list", articles(2, 50)}}, titles(50, 2), false},
      {"code as text 1", {{"code", "1"}, {"list", articles(2, 50)}}, titles(1, 3), true},
      {"list null", {{"code", 0}, {"list", nullptr}}, {}, false},
      {"no list", {{"code", 0}}, {}, false},
      {"non-objects skipped", {{"code", 0}, {"list", Value::array({article(7), 3, "x", nullptr, article(8)})}},
       {"资讯7", "资讯8"}, false},
      // A failure keeps the rows shown and says nothing.
      {"failed: a list of the wrong kind", {{"code", 0}, {"list", "资讯"}}, titles(1, 3), false},
      {"failed: no code", {{"list", articles(2, 50)}}, titles(1, 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    ask(c.reply, [&] { pullDown(1); });
    EXPECT_EQ(shown(1), c.shownAfter);
    EXPECT_EQ(harness.shows("加载失败"), c.saysFailed);
    // Lets the message go, so that the next case does not find this one's.
    harness.advance(1);
  }
}

TEST_F(NewsTest, FieldsOfTheWrongTypeAndHugePagesAreTaken) {
  Value odd = article(1);
  odd["title"] = 2026;
  odd["praiseNum"] = "12";
  open(page(Value::array({odd})));
  EXPECT_EQ(cellTexts(1, 0),
            (std::vector<std::string>{"2026", "2026-11-28", "12"}));

  // One odd row and articles 2 to 10001 make 10001 rows; the file still takes only the first
  // forty.
  ask(page(articles(10000, 2)), [&] { pullUp(1); });
  EXPECT_EQ(table(1)->numberOfRowsInSection(0), 10001);
  auto cached = readCache("consult_1.arch");
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->size(), 40u);
  EXPECT_EQ(base::stringMember((*cached)[0], "title"), "2026");
}

TEST_F(NewsTest, ABrokenFileReadsAsTheRowsItValidlyHoldsAndTheNextPageRewritesIt) {
  // 45 entries with one that is no row leave 44 valid ones, of which forty are shown. The unfit
  // entry is dropped before the cut, since cutting first would leave 39.
  Value mixed = articles(45);
  mixed[1] = "not a row";
  const struct {
    const char* name;
    std::string bytes;  // written as they are; empty: the mixed list as a property list
    std::size_t rows;
  } cases[] = {
      {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>title</key>", 0},
      {"garbage", std::string("\x00\xff\x13garbage\x01", 11), 0},
      {"a dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>",
       0},
      {"45 rows, one no row", "", 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(base::paths::documents());
    if (c.bytes.empty()) {
      writeCache("consult_1.arch", mixed);
    } else {
      // The stream is a temporary that closes at the end of the statement, so the file is complete
      // before the screen opens.
      std::ofstream(cacheFile("consult_1.arch"), std::ios::binary) << c.bytes;
    }
    online(false);
    open();
    EXPECT_EQ(shown(1).size(), c.rows);
    EXPECT_EQ(hasEmptyView(1), c.rows == 0);
    ASSERT_TRUE(harness.pressAlertButton("我知道了")) << harness.lastError();
    online(true);
    // A pull-down's first page replaces the file whatever it held, so only the three new rows are
    // read back.
    ask(page(articles(3, 70)), [&] { pullDown(1); });
    EXPECT_EQ(titlesOf(*readCache("consult_1.arch")), titles(70, 3));
  }
}

TEST_F(NewsTest, ARowOpensItsArticleAndTheSearchButtonTheNewsSearch) {
  open(page(articles(3)));
  tap("资讯2");
  // Lets the move to the article finish before the top screen is read.
  harness.advance(0.5);
  auto article = std::dynamic_pointer_cast<ConsultDetailController>(navigation->topViewController());
  ASSERT_TRUE(article);
  EXPECT_EQ(article->title(), "资讯详情");
  EXPECT_EQ(article->articleModel().id, "2");
  EXPECT_EQ(article->articleModel().title, "资讯2");
  EXPECT_EQ(article->url(), "http://127.0.0.1:9/a/2");
  EXPECT_EQ(article->themeid(), "2");
  // Returns to the columns, where the search button is, and lets the main loop settle before the
  // tap.
  navigation->popViewControllerAnimated(false);
  base::RunLoop::main().runPending();

  // Counted only now, so that whatever opening the article logged stays out of the comparison.
  const std::size_t eventsBefore = services::Analytics::shared()->events().size();
  ASSERT_TRUE(harness.tap(harness.findPicture("search_glass"))) << harness.lastError();
  harness.advance(0.5);
  auto search = std::dynamic_pointer_cast<SearchController>(navigation->topViewController());
  ASSERT_TRUE(search);
  EXPECT_EQ(search->title(), "医学资讯检索");
  EXPECT_EQ(search->flag(), "consult");
  EXPECT_EQ(search->channel(), 0);
  EXPECT_EQ(search->placeholderText(), "请输入搜索内容");
  const auto events = services::Analytics::shared()->events();
  EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(eventsBefore), events.end()),
            std::vector<std::string>{"zxsearch"});
}

}  // namespace
}  // namespace news_test
