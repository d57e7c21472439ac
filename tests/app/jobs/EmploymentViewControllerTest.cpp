// The job centre home: the first page under the overlay, the footer by `count`, pages by the
// counter, refused and failed pages, pull-down, a next page that comes back stale, repeated
// offers, the search bar after the search screen, the top-right button and a row's page.

#include <string>
#include <vector>

#include "JobsFixture.h"
#include "Jobs/EmploymentViewController.h"
#include "Jobs/MyResumeViewController.h"
#include "News/SearchController.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace jobs_test {
namespace {

// Nobody is signed in by default. A test that needs a doctor calls `signIn()` before `open()`,
// since the first page is asked for while the screen opens.
class EmploymentTest : public JobsTest {
 protected:
  std::shared_ptr<EmploymentViewController> screen;

  void open(const base::Value& first) {
    reply(kListRoute, first);
    screen = AllocDeallocViewController::create<EmploymentViewController>();
    show(screen);
    land();
  }
  std::shared_ptr<ui::TableView> table() const { return harness.find<ui::TableView>(); }
  bool footerShown() const { return !table()->refreshFooter()->isHidden(); }
  // Reads the rows through the data source, so those scrolled out of sight count too. The title is
  // taken as the second subview of the cell's content, so a change in that order breaks this
  // helper.
  std::vector<std::string> titles() const {
    std::vector<std::string> result;
    auto list = table();
    for (int row = 0; row < list->numberOfRowsInSection(0); ++row) {
      auto cell = list->dataSource()->cellForRowAtIndexPath(*list, {0, row});
      result.push_back(std::dynamic_pointer_cast<ui::Label>(cell->contentView()->subviews().at(1))->text());
    }
    return result;
  }
  // Pulls the footer up on `next` and gives the page it asked for.
  std::string more(const base::Value& next) {
    // The answer is set before the pull, and the wait ends once a new request has come in. The
    // page number is read from the last request, so it belongs to this pull.
    reply(kListRoute, next);
    const std::size_t before = requests(kListRoute).size();
    EXPECT_TRUE(table()->refreshFooter()->pull());
    EXPECT_TRUE(harness.runUntil([&] { return requests(kListRoute).size() > before; }));
    land();
    return requests(kListRoute).back().param("page");
  }
  // The titles the list should show: `names(101, 5)` gives 职位101 to 职位105.
  static std::vector<std::string> names(int first, int count) {
    std::vector<std::string> result;
    for (int n = first; n < first + count; ++n) result.push_back("职位" + std::to_string(n));
    return result;
  }
};

TEST_F(EmploymentTest, TheFirstPageShowsUnderTheOverlayAndTheFooterFollowsTheCount) {
  reply(kListRoute, listReply(10, jobs(10)));
  screen = AllocDeallocViewController::create<EmploymentViewController>();
  show(screen);
  // Checked before `land()`, while the first page is still loading.
  EXPECT_TRUE(harness.find<ui::ProgressHUD>()) << "loading";
  land();
  // The overlay is looked for again only after another second has passed, which gives it time to
  // go away.
  harness.advance(1);
  EXPECT_FALSE(harness.find<ui::ProgressHUD>());
  EXPECT_TRUE(harness.shows("招聘中心"));
  EXPECT_EQ(requests(kListRoute).front().param("page"), "1");
  EXPECT_EQ(requests(kListRoute).front().param("uid"), "");
  EXPECT_EQ(titles(), names(1, 10));
  EXPECT_TRUE(harness.shows("发布日期:2026-12-01"));
  EXPECT_FALSE(footerShown()) << "ten in all";
}

TEST_F(EmploymentTest, ElevenInAllShowTheFooterUntilAllAreHeld) {
  // Ten of eleven are held, so one more page is needed. It brings job 11 alone, and with eleven of
  // eleven the footer goes.
  open(listReply(11, jobs(10)));
  EXPECT_TRUE(footerShown());
  EXPECT_EQ(more(listReply(11, jobs(1, 11))), "2");
  EXPECT_EQ(titles(), names(1, 11));
  EXPECT_FALSE(footerShown());
}

TEST_F(EmploymentTest, TheNextPageFollowsTheLastPageLoadedNotTheRowsHeld) {
  // A short first page: 8 rows held would ask for page 1 again.
  open(listReply(30, jobs(8)));
  EXPECT_EQ(more(listReply(30, jobs(10, 11))), "2");
  EXPECT_EQ(more(listReply(30, jobs(10, 21))), "3");
  // All three pages are kept: 8 + 10 + 10 rows.
  EXPECT_EQ(titles().size(), 28u);
}

TEST_F(EmploymentTest, AnOfferAlreadyListedIsNotListedTwice) {
  open(listReply(21, jobs(10)));
  // An offer posted meanwhile pushed job 10 onto the second page.
  EXPECT_EQ(more(listReply(21, jobs(10, 10))), "2");
  // The second page repeats job 10, so it adds nine rows, 11 to 19, and not ten.
  EXPECT_EQ(titles(), names(1, 19));
  EXPECT_TRUE(footerShown()) << "19 held of 21";
}

TEST_F(EmploymentTest, ARefusedFirstPageTakesTheOverlayAwayAndShowsTheMessage) {
  open(refusal("暂无职位"));
  // The same wait as after a good first page, so a refusal may not leave the overlay standing.
  harness.advance(1);
  EXPECT_FALSE(harness.find<ui::ProgressHUD>());
  EXPECT_EQ(alertText(), "暂无职位");
  // The table is there even though its first page was refused, and it simply has no rows.
  EXPECT_TRUE(titles().empty());
}

TEST_F(EmploymentTest, FailedAndRefusedPagesKeepTheRows) {
  open(listReply(30, jobs(10)));
  // The server error is met by the footer and the refusal by the header. Each has to stop its own
  // refresh, and neither may touch the ten rows.
  server.on(kListRoute, testing_support::FakeReply::text("", "text/html", 500));
  ASSERT_TRUE(table()->refreshFooter()->pull());
  land();
  EXPECT_EQ(alertText(), "网络连接失败");
  EXPECT_FALSE(table()->refreshFooter()->isRefreshing());
  closeAlerts();
  reply(kListRoute, refusal());
  ASSERT_TRUE(table()->refreshHeader()->pull());
  land();
  EXPECT_EQ(alertText(), "服务器忙");
  EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
  EXPECT_EQ(titles(), names(1, 10));
}

TEST_F(EmploymentTest, APullDownReplacesTheRows) {
  open(listReply(30, jobs(10)));
  // Loads a second page, so that the counter stands beyond the first when the pull-down comes.
  more(listReply(30, jobs(10, 11)));
  reply(kListRoute, listReply(5, jobs(5, 101)));
  ASSERT_TRUE(table()->refreshHeader()->pull());
  land();
  EXPECT_EQ(requests(kListRoute).back().param("page"), "1");
  EXPECT_EQ(titles(), names(101, 5));
  // Five of five are held, so nothing is left to load.
  EXPECT_FALSE(footerShown());
  // The counter starts again too.
  reply(kListRoute, listReply(30, jobs(10, 201)));
  ASSERT_TRUE(table()->refreshHeader()->pull());
  land();
  // The pulls down brought page 1, so page 2 follows. A counter that had kept the earlier second
  // page would ask for 3.
  EXPECT_EQ(more(listReply(30, jobs(10, 211))), "2");
}

TEST_F(EmploymentTest, ANextPageThatComesBackAfterAPullDownIsDropped) {
  open(listReply(30, jobs(10)));
  auto slow = testing_support::FakeReply::json(listReply(30, jobs(10, 11)));
  slow.delay = 0.5;
  server.on(kListRoute, slow);
  ASSERT_TRUE(table()->refreshFooter()->pull());
  // Once the slow request is in, the answer set next serves the pull-down alone.
  ASSERT_TRUE(harness.runUntil([&] { return requests(kListRoute).size() == 2; }));
  reply(kListRoute, listReply(30, jobs(10, 301)));
  ASSERT_TRUE(table()->refreshHeader()->pull());
  land();
  // Jobs 11 to 20 arrive after the pull-down and belong to the old list, so they may not be added
  // below jobs 301 to 310.
  EXPECT_EQ(titles(), names(301, 10));
  EXPECT_FALSE(table()->refreshFooter()->isRefreshing()) << "the footer still stops";
}

TEST_F(EmploymentTest, AListThatIsNoObjectHidesTheFooter) {
  open(listReply(30, jobs(10)));
  ASSERT_TRUE(footerShown());
  // The code says success, but `list` is a text and holds neither rows nor a count. The rows
  // already shown stay, and the footer goes although 30 had been announced.
  reply(kListRoute, {{"code", 0}, {"list", "x"}});
  ASSERT_TRUE(table()->refreshFooter()->pull());
  land();
  EXPECT_FALSE(footerShown());
  EXPECT_EQ(titles(), names(1, 10));
}

TEST_F(EmploymentTest, AfterTheSearchScreenTheStripHoldsOneSearchBar) {
  open(listReply(3, jobs(3)));
  // Typing into the search field is enough to open the search screen.
  ASSERT_TRUE(harness.fillField(0, "主治")) << harness.lastError();
  idle();
  ASSERT_TRUE(std::dynamic_pointer_cast<SearchController>(harness.topViewController()));
  EXPECT_EQ(harness.topViewController()->title(), "招聘中心");
  ASSERT_TRUE(harness.back()) << harness.lastError();
  idle();
  int bars = 0;
  std::shared_ptr<ui::SearchBar> bar;
  // The strip is the first subview of the screen's view. Its bars are counted, because finding one
  // would not show whether coming back had added a second.
  for (const auto& view : screen->view()->subviews().front()->subviews())
    if (auto found = std::dynamic_pointer_cast<ui::SearchBar>(view)) {
      ++bars;
      bar = found;
    }
  EXPECT_EQ(bars, 1);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->placeholder(), "搜索");
  EXPECT_TRUE(harness.shows("高级搜索"));
}

TEST_F(EmploymentTest, TheTopRightButtonLogsAVisitorIn) {
  open(listReply(3, jobs(3)));
  ASSERT_TRUE(harness.tap("~employCenterMy")) << harness.lastError();
  land();
  EXPECT_EQ(harness.presentedControllers().size(), 1u) << "the modal log-in";
  // The log-in is presented over the job centre and not pushed, so the stack keeps its two
  // screens.
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(EmploymentTest, TheTopRightButtonOpensADoctorsOwnCentre) {
  // Signed in before opening, so the very first request already carries the doctor's id.
  signIn();
  open(listReply(3, jobs(3)));
  EXPECT_EQ(requests(kListRoute).front().param("uid"), kPid);
  ASSERT_TRUE(harness.tap("~employCenterMy")) << harness.lastError();
  land();
  EXPECT_TRUE(harness.presentedControllers().empty());
  EXPECT_EQ(harness.topViewController()->title(), "我的简历");
}

TEST_F(EmploymentTest, TheAdvancedSearchButtonAndARowOpenTheirScreens) {
  // The job's record is refused, so the row at the end has to open its page without it.
  reply(kDetailRoute, refusal());
  open(listReply(3, jobs(3)));
  tap("高级搜索");
  idle();
  EXPECT_EQ(harness.topViewController()->title(), "编辑搜索条件");
  // The list must be on top again before a row can be touched.
  ASSERT_TRUE(harness.back()) << harness.lastError();
  idle();
  EXPECT_TRUE(openJob("职位2", "2"));
}

}  // namespace
}  // namespace jobs_test
