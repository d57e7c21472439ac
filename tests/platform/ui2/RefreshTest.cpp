/*
 * Tests the pull-to-refresh header and the load-more footer that can be attached to a scroll or
 * table view. A drag, an automation command or beginRefreshing starts a load, which calls the
 * action once and opens an inset that keeps the header or footer in view; endRefreshing closes the
 * inset and makes the next load possible. The screen under test only counts those calls, so a test
 * ends a load itself before it starts another of the same kind. The pull and more commands act on
 * the list in sight and can give back an error text.
 */
#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

struct List : ui::TableViewDataSource {
  // Five rows of 44 come to 220, well short of the 603 of the table; the test that needs a long
  // list raises this and reloads.
  int rows = 5;
  int numberOfRowsInSection(ui::TableView&, int) override { return rows; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    return ui::TableViewCell::create();
  }
};

// A screen as the lists of the application build it: a header that reloads page 1 and a
// footer that asks for the next page, both by target and action.
struct ListScreen : ui::ViewController {
  std::shared_ptr<ui::TableView> table = ui::TableView::create({0, 0, 375, 603});
  std::shared_ptr<List> list = std::make_shared<List>();
  int refreshes = 0;
  int loads = 0;
  void viewDidLoad() override {
    table->setDataSource(list);
    view()->addSubview(table);
    // shared_from_this needs a shared_ptr that already owns the screen. That holds here, because
    // the view is loaded by hosting the screen or calling view(), both after make_shared.
    auto self = std::static_pointer_cast<ListScreen>(shared_from_this());
    table->setRefreshHeader(ui::RefreshHeader::create(self, &ListScreen::beginRefresh));
    table->setRefreshFooter(ui::RefreshFooter::create(self, &ListScreen::loadMore));
  }
  void beginRefresh() { ++refreshes; }
  void loadMore() { ++loads; }
};

struct RefreshTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ListScreen> screen = std::make_shared<ListScreen>();
  void SetUp() override { app.host(screen); }
};

TEST_F(RefreshTest, AHeaderCallsBackOncePerPullAndStaysInViewUntilEnded) {
  auto header = screen->table->refreshHeader();
  ASSERT_TRUE(ui::automation::pull());
  EXPECT_EQ(screen->refreshes, 1);
  EXPECT_TRUE(header->isRefreshing());
  // The inset grows by the header's height of 54, so the list can rest at offset -54 with the
  // header in sight instead of sliding back to 0.
  EXPECT_EQ(screen->table->contentInset().top, ui::RefreshHeader::kHeight);
  EXPECT_EQ(screen->table->contentOffset().y, -ui::RefreshHeader::kHeight);
  EXPECT_NE(app.dump().find("RefreshHeader (0,-54,375,54) refreshing"), std::string::npos) << app.dump();
  EXPECT_TRUE(app.shows("正在刷新…"));

  auto again = ui::automation::pull();
  EXPECT_FALSE(again);
  EXPECT_EQ(again.error, "the refresh header is already loading");
  EXPECT_EQ(screen->refreshes, 1);

  header->endRefreshing();
  EXPECT_EQ(screen->table->contentInset().top, 0);
  EXPECT_EQ(screen->table->contentOffset().y, 0);
  EXPECT_TRUE(app.shows("下拉刷新"));
  ASSERT_TRUE(ui::automation::pull());
  EXPECT_EQ(screen->refreshes, 2);
}

// A list that refreshes from memory ends the refresh inside its own call: the pull that
// started it is no failure, and the header stands idle for the next.
TEST_F(RefreshTest, APullWhoseRefreshEndsAtOnceSucceeds) {
  auto header = screen->table->refreshHeader();
  // The header stores this action, so a strong pointer captured in it would make the header own
  // itself.
  std::weak_ptr<ui::RefreshHeader> weak = header;
  int refreshes = 0;
  header->setRefreshingAction([weak, &refreshes] {
    ++refreshes;
    if (auto self = weak.lock()) self->endRefreshing();
  });
  ASSERT_TRUE(ui::automation::pull());
  EXPECT_FALSE(header->isRefreshing());
  ASSERT_TRUE(ui::automation::pull());
  EXPECT_EQ(refreshes, 2);
}

TEST_F(RefreshTest, BeginRefreshingFromCodeCallsBackOnceAndWaitsForAWindow) {
  auto header = screen->table->refreshHeader();
  header->beginRefreshing();
  // This call arrives while the header is already refreshing and must not run the action again.
  header->beginRefreshing();
  EXPECT_EQ(screen->refreshes, 1);
  header->endRefreshing();
  header->endRefreshing();

  // A list not on screen yet starts once it is.
  auto later = std::make_shared<ListScreen>();
  // Loading the view runs viewDidLoad, which attaches the header; without this the next line would
  // have no header to start.
  later->view();
  later->table->refreshHeader()->beginRefreshing();
  EXPECT_EQ(later->refreshes, 0);
  app.host(later);
  EXPECT_EQ(later->refreshes, 1);
}

TEST_F(RefreshTest, AShortDragDoesNotRefresh) {
  // The two drags lie on either side of the header's height of 54: 40 leaves it idle, 70 starts a
  // load.
  screen->table->drag({0, 40}, false);
  EXPECT_EQ(screen->refreshes, 0);
  EXPECT_EQ(screen->table->refreshHeader()->state(), ui::RefreshView::State::Idle);
  screen->table->drag({0, 70}, false);
  EXPECT_EQ(screen->refreshes, 1);
}

TEST_F(RefreshTest, AFingerDraggingTheListDownThroughTheWindowRefreshes) {
  // The finger travels 100 points, well over the 54 needed, which leaves room for what recognising
  // the drag may use up.
  ASSERT_TRUE(ui::automation::drag({100, 200}, {100, 300}, 5, 0.5));
  EXPECT_EQ(screen->refreshes, 1);
}

TEST_F(RefreshTest, TheFooterLoadsMoreSaysWhenThereIsNoMoreAndCanBeHidden) {
  screen->list->rows = 30;
  screen->table->reloadData();
  auto footer = screen->table->refreshFooter();
  app.dump();
  // The footer stands right after the content, here at 1320.
  EXPECT_EQ(footer->frame().y(), 30 * 44);
  ASSERT_TRUE(ui::automation::more());
  EXPECT_EQ(screen->loads, 1);
  EXPECT_EQ(screen->table->contentInset().bottom, ui::RefreshFooter::kHeight);
  footer->endRefreshing();
  EXPECT_EQ(screen->table->contentInset().bottom, 0);

  // The footer is idle at this point and is still marked as finished; more is then refused until
  // resetNoMoreData.
  footer->endRefreshingWithNoMoreData();
  EXPECT_TRUE(app.shows("没有更多数据了"));
  EXPECT_FALSE(ui::automation::more());
  footer->resetNoMoreData();
  ASSERT_TRUE(ui::automation::more());
  EXPECT_EQ(screen->loads, 2);

  // The load started just above is still running, so hiding the footer has something to end.
  footer->setHidden(true);
  EXPECT_FALSE(footer->isRefreshing()) << "hiding ends the load";
  auto hidden = ui::automation::more();
  EXPECT_FALSE(hidden);
  EXPECT_EQ(hidden.error, "no load-more footer on screen");
  // The content can scroll only 1320 - 603 = 717 points, so a drag of 2000 would surely reach a
  // footer that was showing.
  screen->table->drag({0, -2000}, false);
  EXPECT_EQ(screen->loads, 2);
}

TEST_F(RefreshTest, AFooterUnderAShortListStandsAtTheBottomOfTheView) {
  auto footer = screen->table->refreshFooter();
  app.dump();
  // The rows end at 220, but the footer goes no higher than the table's height of 603.
  EXPECT_EQ(footer->frame().y(), 603);
  ASSERT_TRUE(ui::automation::more());
  EXPECT_EQ(screen->loads, 1);
}

TEST_F(RefreshTest, PullsReachOnlyTheListOfThePageAPagerShows) {
  // Two lists side by side in a pager, as columns of news stand; the second is added last
  // and so lies in front of the first.
  auto pager = ui::ScrollView::create({0, 0, 375, 603});
  pager->setPagingEnabled(true);
  // Two pages of 375 across; the height of 0 gives the pager itself nothing to scroll up or down.
  pager->setContentSize({750, 0});
  int pulls[2] = {0, 0};
  int loads[2] = {0, 0};
  for (int page = 0; page < 2; ++page) {
    auto table = ui::TableView::create({375.0 * page, 0, 375, 603});
    table->setDataSource(screen->list);
    // page is captured by copy because the loop variable is gone by the time the action runs; the
    // array outlives the loop and is taken by reference.
    table->setRefreshHeader(ui::RefreshHeader::create([&pulls, page] { ++pulls[page]; }));
    table->setRefreshFooter(ui::RefreshFooter::create([&loads, page] { ++loads[page]; }));
    pager->addSubview(table);
  }
  // Left in place, the screen's own table would be a further list for the commands to find.
  screen->table->removeFromSuperview();
  screen->view()->addSubview(pager);

  ASSERT_TRUE(ui::automation::more());
  ASSERT_TRUE(ui::automation::pull());
  EXPECT_EQ(loads[0], 1);
  EXPECT_EQ(pulls[0], 1);
  EXPECT_EQ(loads[1] + pulls[1], 0) << "the second page is out of sight";

  ASSERT_TRUE(pager->swipeToPage(1));
  ASSERT_TRUE(ui::automation::more());
  ASSERT_TRUE(ui::automation::pull());
  EXPECT_EQ(loads[1], 1);
  EXPECT_EQ(pulls[1], 1);
}

TEST_F(RefreshTest, BlocksWorkAsActionsToo) {
  int calls = 0;
  auto scroll = ui::ScrollView::create({0, 0, 375, 300});
  scroll->setRefreshHeader(ui::RefreshHeader::create([&calls] { ++calls; }));
  screen->view()->addSubview(scroll);
  EXPECT_TRUE(scroll->refreshHeader()->pull());
  EXPECT_EQ(calls, 1);
  // The pull above was not ended, so the header's inset is still open when the header is taken
  // away.
  scroll->setRefreshHeader(nullptr);
  EXPECT_EQ(scroll->contentInset().top, 0) << "a removed header gives its inset back";
}

}  // namespace
