// The delivered jobs: the filter buttons' looks and requests, the active one sending nothing,
// the empty texts of each filter, the viewing state shown as sent (empty or a number too), a
// page of a filter left behind dropped, the first page of a filter silent, and refused and
// failed pulls.

#include <string>
#include <vector>

#include "JobsFixture.h"
#include "Jobs/EmployMyDeliveViewController.h"
#include "Jobs/MyJobsCells.h"
#include "Tool/UIColorExtension.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"

namespace jobs_test {
namespace {

using testing_support::FakeReply;


// Delivered job `n`, viewed or not as `state` says.
base::Value delivered(int n, const base::Value& state = "未查看") {
  base::Value row = job(n);
  row["deliver"] = 0;
  // The day is 10 + `n`, put together as text and not checked as a date. Job 1 gets 2026-11-11,
  // which the first test looks for.
  row["returnedtime"] = "2026-11-" + std::to_string(10 + n);
  row["is_show"] = state;
  return row;
}
// Rows numbered upwards from `first`: a count of 2 from 11 gives jobs 11 and 12. Different ranges
// let a test tell which answer the list came from.
base::Value deliveredRows(int count, int first = 1, const base::Value& state = "未查看") {
  base::Value rows = base::Value::array();
  for (int n = first; n < first + count; ++n) rows.push_back(delivered(n, state));
  return rows;
}
ui::Color hex(const char* text) { return *UIColorExtension::colorWithHexString(text); }

// The base class gets the route and a function that creates the screen. Opening the screen and
// reading its rows and its count text come from there, while this class adds what concerns the two
// filters.
class DeliveredJobsTest : public JobListTest<EmployMyDeliveViewController> {
 protected:
  DeliveredJobsTest()
      : JobListTest(kDeliveredRoute, [] { return AllocDeallocViewController::create<EmployMyDeliveViewController>(); }) {}
  // Touches a filter button with `page` as the answer; whether a request went out.
  bool choose(const char* filter, const base::Value& page) {
    // The answer is set before the touch, even when no request is expected. The wait is for quiet,
    // not for a request, since the active filter's button sends none and such a wait could never
    // end well. The counts before and after then give the result.
    reply(kDeliveredRoute, page);
    const std::size_t before = requests(kDeliveredRoute).size();
    EXPECT_TRUE(harness.tap(filter)) << harness.lastError();
    idle();
    return requests(kDeliveredRoute).size() > before;
  }
  // The looks are checked in pairs, so a button that keeps its active colours after the other one
  // was chosen is noticed.
  void expectActive(const std::shared_ptr<ui::Button>& active, const std::shared_ptr<ui::Button>& other) {
    EXPECT_EQ(active->titleColorForState(ui::Control::Normal), hex("#0dc3ce"));
    EXPECT_EQ(active->backgroundColor(), hex("#e8e8e8"));
    EXPECT_EQ(other->titleColorForState(ui::Control::Normal), hex("#999999"));
    EXPECT_EQ(other->backgroundColor(), ui::Color::whiteColor());
  }
  // Covers the visible rows only, and leaves out cells of another type.
  std::vector<std::shared_ptr<SendResumeTableViewCell>> cells() const {
    std::vector<std::shared_ptr<SendResumeTableViewCell>> result;
    for (const auto& cell : table()->visibleCells())
      if (auto row = std::dynamic_pointer_cast<SendResumeTableViewCell>(cell)) result.push_back(row);
    return result;
  }
};

TEST_F(DeliveredJobsTest, AllDeliveriesComeFirstUnderTheActiveAllButton) {
  // Jobs 1 and 2 are viewed, 3 and 4 are not, so both state texts have to appear on the screen.
  base::Value rows = deliveredRows(2, 1, "已查看");
  for (const auto& row : deliveredRows(2, 3)) rows.push_back(row);
  reply(kDeliveredRoute, listReply(4, rows));
  screen = AllocDeallocViewController::create<EmployMyDeliveViewController>();
  show(screen);
  // Looked for before `land()`, as an overlay would belong to the time when the first page is
  // still loading.
  EXPECT_FALSE(harness.find<ui::ProgressHUD>()) << "no overlay";
  land();
  EXPECT_EQ(screen->title(), "投递的职位");
  EXPECT_TRUE(harness.shows("全部"));
  EXPECT_TRUE(harness.shows("被查看"));
  expectActive(screen->allButton(), screen->showButton());
  EXPECT_EQ(count(), "共4个职位");
  EXPECT_EQ(listed(), jobIds(1, 4));
  for (const char* text : {"职位1", "医院1", "投递日期:2026-11-11", "已查看", "未查看"})
    EXPECT_TRUE(harness.shows(text)) << text;
  EXPECT_TRUE(screen->nodataView()->isHidden());
  const auto first = requests(kDeliveredRoute).front();
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.param("page"), "1");
  EXPECT_EQ(first.param("pagesize"), "10");
  EXPECT_EQ(first.param("sign"), sign(kPid));
  EXPECT_EQ(first.param("uid"), kPid);
  EXPECT_EQ(first.param("type"), "");
  // The check above compares a value, and this one looks the field up in the form itself, so
  // leaving `type` out would be noticed.
  EXPECT_TRUE(net::form::find(first.form, "type")) << "\"type\" is sent, empty";
}

TEST_F(DeliveredJobsTest, TheFilterButtonsSwitchTheirLooksAndTheActiveOneSendsNothing) {
  open(listReply(4, deliveredRows(4)));
  // An answer is ready, so nothing but the button itself keeps the request from going out.
  EXPECT_FALSE(choose("全部", listReply(4, deliveredRows(4)))) << "already all";
  EXPECT_TRUE(choose("被查看", listReply(2, deliveredRows(2, 1, "已查看"))));
  EXPECT_EQ(screen->index(), 1);
  expectActive(screen->showButton(), screen->allButton());
  EXPECT_EQ(requests(kDeliveredRoute).back().param("type"), "show");
  EXPECT_EQ(requests(kDeliveredRoute).back().param("page"), "1");
  EXPECT_EQ(count(), "共2个职位");
  EXPECT_EQ(listed(), jobIds(1, 2));
  // The two unviewed jobs of the earlier list must be gone, not just pushed below the new rows.
  EXPECT_FALSE(harness.shows("未查看"));
  EXPECT_FALSE(choose("被查看", listReply(2, deliveredRows(2)))) << "already viewed";
  EXPECT_TRUE(choose("全部", listReply(4, deliveredRows(4))));
  EXPECT_EQ(screen->index(), 0);
  expectActive(screen->allButton(), screen->showButton());
  EXPECT_EQ(requests(kDeliveredRoute).back().param("type"), "");
  EXPECT_EQ(listed(), jobIds(1, 4));
}

TEST_F(DeliveredJobsTest, EachFilterSaysItHasNothingInItsOwnWords) {
  open(listReply(0, base::Value::array()));
  EXPECT_EQ(count(), "共0个职位");
  EXPECT_FALSE(screen->nodataView()->isHidden());
  EXPECT_TRUE(harness.shows("暂无投递的职位"));
  EXPECT_TRUE(harness.findPicture("dropWater"));
  // The empty view is showing already, so this checks that its text changes with the filter while
  // it stays in place.
  choose("被查看", listReply(0, base::Value::array()));
  EXPECT_TRUE(harness.shows("暂无被查看的职位"));
  EXPECT_FALSE(harness.shows("暂无投递的职位"));
  choose("全部", listReply(1, deliveredRows(1)));
  EXPECT_TRUE(screen->nodataView()->isHidden());
  EXPECT_FALSE(harness.shows("暂无被查看的职位"));
  // Empty again after a filter with a row, so the view has to come back, and with the words of the
  // filter now active.
  choose("被查看", listReply(0, base::Value::array()));
  EXPECT_TRUE(harness.shows("暂无被查看的职位"));
}

TEST_F(DeliveredJobsTest, TheViewingStateIsShownAsSentEvenWhenEmptyOrANumber) {
  // The four states are an empty text, a number, a null and the usual text. They are shown as "",
  // "1", "" and 已查看: no default text replaces what is missing.
  base::Value rows = base::Value::array({delivered(1, ""), delivered(2, 1), delivered(3, nullptr), delivered(4, "已查看")});
  open(listReply(4, rows));
  const auto shown = cells();
  ASSERT_EQ(shown.size(), 4u);
  const std::vector<std::string> states{"", "1", "", "已查看"};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    // The label stays in place even when it has nothing to say.
    EXPECT_FALSE(shown[i]->deliveryStateLabel()->isHidden());
    EXPECT_EQ(shown[i]->deliveryStateLabel()->text(), states[i]);
  }
}

TEST_F(DeliveredJobsTest, APageOfTheFilterLeftBehindIsDropped) {
  // The first page of all deliveries is slow; meanwhile the doctor chooses the viewed ones.
  auto slow = FakeReply::json(listReply(4, deliveredRows(4)));
  slow.delay = 0.5;
  server.on(kDeliveredRoute, slow);
  screen = AllocDeallocViewController::create<EmployMyDeliveViewController>();
  show(screen);
  // The slow request must have reached the server before the answer is replaced, so that the new
  // answer goes to the viewed filter alone.
  ASSERT_TRUE(harness.runUntil([&] { return requests(kDeliveredRoute).size() == 1; }));
  reply(kDeliveredRoute, listReply(2, deliveredRows(2, 11, "已查看")));
  tap("被查看");
  land();
  ASSERT_EQ(requests(kDeliveredRoute).size(), 2u);
  EXPECT_EQ(requests(kDeliveredRoute).back().param("type"), "show");
  // Jobs 1 to 4 arrive after these two and must not replace them, and the count must not turn back
  // to 4.
  EXPECT_EQ(listed(), jobIds(11, 2));
  EXPECT_EQ(count(), "共2个职位");
  EXPECT_FALSE(harness.shows("未查看"));

  // The same for a next page of the viewed ones that comes after the doctor went back to all.
  reply(kDeliveredRoute, listReply(30, deliveredRows(10, 11, "已查看")));
  // Going to all and back to the viewed jobs makes requests three and four, and sets up a viewed
  // list that has more pages.
  tap("全部");
  idle();
  reply(kDeliveredRoute, listReply(30, deliveredRows(10, 100)));
  tap("被查看");
  idle();
  slow = FakeReply::json(listReply(30, deliveredRows(10, 200, "已查看")));
  slow.delay = 0.5;
  server.on(kDeliveredRoute, slow);
  // Ten rows of 30 are held, so there is a next page to ask for.
  ASSERT_TRUE(table()->refreshFooter()->pull());
  // The fifth request is the slow next page of the viewed jobs. Waiting for it keeps the answer
  // set below for the sixth, which the touch on the other filter sends.
  ASSERT_TRUE(harness.runUntil([&] { return requests(kDeliveredRoute).size() == 5; }));
  reply(kDeliveredRoute, listReply(30, deliveredRows(10, 300)));
  tap("全部");
  land();
  // Jobs 200 to 209 come in late and belong to the filter left behind, so they are not added to
  // jobs 300 to 309.
  EXPECT_EQ(listed(), jobIds(300, 10));
  // Dropping the page must still end the footer's refresh, or it would go on spinning.
  EXPECT_FALSE(table()->refreshFooter()->isRefreshing());
}

TEST_F(DeliveredJobsTest, TheFirstPageOfAFilterSaysNothingWhenItFailsAndTheRowsStay) {
  open(networkFailure());
  EXPECT_TRUE(harness.alerts().empty());
  // Without an answer no total is known, so the count stays blank and does not read as 0.
  EXPECT_EQ(count(), "");
  open(listReply(4, deliveredRows(4)));
  for (const FakeReply& answer : {FakeReply::json(refusal("暂无数据")), networkFailure()}) {
    SCOPED_TRACE(answer.body);
    server.on(kDeliveredRoute, answer);
    // The other filter's button has to be touched, because the active one sends nothing and the
    // failing answer would never be asked for.
    tap(screen->index() == 0 ? "被查看" : "全部");
    idle();
    EXPECT_TRUE(harness.alerts().empty());
    // The rows and the total of the last good answer stay, although another filter was asked for.
    EXPECT_EQ(listed(), jobIds(1, 4));
    EXPECT_EQ(count(), "共4个职位");
  }
}

TEST_F(DeliveredJobsTest, RefusedAndFailedPullsSayWhyAndKeepTheRows) {
  open(listReply(30, deliveredRows(10)));
  // The check handed over says what has to survive: ten rows and the total of 30.
  expectRefusedAndFailedPulls([&] {
    EXPECT_EQ(listed(), jobIds(1, 10));
    EXPECT_EQ(count(), "共30个职位");
  });
}

TEST_F(DeliveredJobsTest, PullsKeepTheFilterAndTheNextPageFollowsTheCounter) {
  open(listReply(4, deliveredRows(4)));
  choose("被查看", listReply(25, deliveredRows(10, 1, "已查看")));
  reply(kDeliveredRoute, listReply(25, deliveredRows(10, 11, "已查看")));
  ASSERT_TRUE(table()->refreshFooter()->pull());
  // The third request, after the opening and the choice of the filter. The fourth, further down,
  // is the pull-down.
  ASSERT_TRUE(harness.runUntil([&] { return requests(kDeliveredRoute).size() == 3; }));
  land();
  EXPECT_EQ(requests(kDeliveredRoute).back().param("page"), "2");
  EXPECT_EQ(requests(kDeliveredRoute).back().param("type"), "show");
  EXPECT_EQ(listed(), jobIds(1, 20));
  // Twenty of 25 are held, so the footer stays for a third page.
  EXPECT_FALSE(table()->refreshFooter()->isHidden());
  // The pull-down brings a shorter list: three rows of three replace the twenty, and with nothing
  // left to load the footer goes.
  reply(kDeliveredRoute, listReply(3, deliveredRows(3, 50, "已查看")));
  ASSERT_TRUE(table()->refreshHeader()->pull());
  ASSERT_TRUE(harness.runUntil([&] { return requests(kDeliveredRoute).size() == 4; }));
  land();
  EXPECT_EQ(requests(kDeliveredRoute).back().param("page"), "1");
  EXPECT_EQ(requests(kDeliveredRoute).back().param("type"), "show");
  EXPECT_EQ(listed(), jobIds(50, 3));
  EXPECT_EQ(count(), "共3个职位");
  EXPECT_TRUE(table()->refreshFooter()->isHidden());
}

TEST_F(DeliveredJobsTest, ARowOpensItsJobPage) {
  open(listReply(2, deliveredRows(2)));
  // The job's own record is refused, and opening the row must work all the same.
  reply(kDetailRoute, refusal());
  EXPECT_TRUE(openJob("职位2", "2"));
}

}  // namespace
}  // namespace jobs_test
