// The collected jobs: the count and the footer by `count`, the first page under the overlay
// and silent when it fails, pages by the counter, the swipe removal of the job whose id was
// sent (the only one, after a pull-down moved the rows, refused, failed), "pid" as the job's
// id, refused and failed pull-downs and next pages, and replies that do not add up.

#include <string>
#include <vector>

#include "JobsFixture.h"
#include "Jobs/MySendResumeViewController.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"

namespace jobs_test {
namespace {

using testing_support::FakeReply;


// Collected job `n`: "职位N" of "医院N", the job named by "pid".
base::Value collected(int n) {
  // Starts from the ordinary job row and moves its number from "id" to "pid", the field this list
  // takes the job from.
  base::Value row = job(n);
  row.erase("id");
  row["pid"] = std::to_string(n);
  row["coll"] = 0;
  row["is_show"] = "";
  // Pads the day to two digits: job 1 gives "2026-12-01", job 12 gives "2026-12-12".
  row["collectiontime"] = "2026-12-" + std::string(n < 10 ? "0" : "") + std::to_string(n);
  return row;
}
// Numbers run from `first` up to `first + count - 1`: collectedRows(2, 11) holds jobs 11 and 12.
base::Value collectedRows(int count, int first = 1) {
  base::Value rows = base::Value::array();
  for (int n = first; n < first + count; ++n) rows.push_back(collected(n));
  return rows;
}

// The list over two routes: kCollectedRoute answers its pages, kCollectRoute its removals. A test
// opens the list with a first page, sets the next reply, then drives it with pull() or remove(),
// which wait until the request has gone out and been answered. The base class signs the doctor in
// beforehand.
class CollectedJobsTest : public JobListTest<MySendResumeViewController> {
 protected:
  CollectedJobsTest() : JobListTest(kCollectedRoute, [] { return MySendResumeViewController::from(0); }) {}
  bool footerShown() const { return !table()->refreshFooter()->isHidden(); }
  // Text and picture must both show, so half an empty view does not count.
  bool emptyViewShown() const { return harness.shows("暂无收藏的职位") && harness.findPicture("dropWater"); }
  // Pulls the footer (or the header) with `page` as the answer; the page number it asked for.
  std::string pull(bool footer, const base::Value& page) {
    reply(kCollectedRoute, page);
    // Counted before the pull, so that the wait below ends on the new request and not on an
    // earlier one. Waiting for land() alone could end before the request had started.
    const std::size_t before = requests(kCollectedRoute).size();
    EXPECT_TRUE(footer ? table()->refreshFooter()->pull() : table()->refreshHeader()->pull());
    EXPECT_TRUE(harness.runUntil([&] { return requests(kCollectedRoute).size() > before; }));
    land();
    return requests(kCollectedRoute).back().param("page");
  }
  // Swipes the row of "职位N" and touches "删除".
  void swipeAway(int n) {
    auto outcome = ui::automation::swipeToDelete("职位" + std::to_string(n));
    ASSERT_TRUE(outcome) << outcome.error;
    ASSERT_TRUE(harness.tap("删除")) << harness.lastError();
  }
  // Swipes and sees the removal through to its answer. A test that must act while the removal is
  // still under way calls swipeAway() instead.
  void remove(int n) {
    const std::size_t before = requests(kCollectRoute).size();
    swipeAway(n);
    ASSERT_TRUE(harness.runUntil([&] { return requests(kCollectRoute).size() > before; }));
    land();
    // The clock stands during land(), so a second is let pass for whatever waits on it.
    harness.advance(1);
  }
};

TEST_F(CollectedJobsTest, TwelveInAllShowTheCountAndTheFooterUntilAllAreHeld) {
  reply(kCollectedRoute, listReply(12, collectedRows(10)));
  // Done by hand instead of with open(), which returns only after the first page has landed, too
  // late to see the overlay.
  screen = MySendResumeViewController::from(0);
  show(screen);
  EXPECT_TRUE(harness.find<ui::ProgressHUD>()) << "loading";
  land();
  harness.advance(1);
  EXPECT_FALSE(harness.find<ui::ProgressHUD>());
  EXPECT_EQ(screen->title(), "收藏的职位");
  EXPECT_EQ(count(), "共12个职位");
  EXPECT_TRUE(harness.shows("共12个职位"));
  EXPECT_EQ(screen->number(), 12);
  EXPECT_EQ(listed(), jobIds(1, 10));
  EXPECT_TRUE(harness.shows("职位1"));
  EXPECT_TRUE(harness.shows("收藏日期:2026-12-01"));
  EXPECT_TRUE(footerShown()) << "the first page hides no footer";
  EXPECT_FALSE(emptyViewShown());
  const auto first = requests(kCollectedRoute).front();
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.param("page"), "1");
  EXPECT_EQ(first.param("pagesize"), "10");
  EXPECT_EQ(first.param("sign"), sign(kPid));
  EXPECT_EQ(first.param("uid"), kPid);

  // Page two brings jobs 11 and 12: ten and two held make the twelve in all, and the footer goes.
  EXPECT_EQ(pull(true, listReply(12, collectedRows(2, 11))), "2");
  EXPECT_EQ(listed(), jobIds(1, 12));
  EXPECT_FALSE(footerShown()) << "12 held of 12";
  EXPECT_FALSE(table()->refreshFooter()->isRefreshing());
}

TEST_F(CollectedJobsTest, TheFirstPageSaysNothingWhenItIsRefusedOrFails) {
  // Refused, without a code, with text where the list object belongs, and failed. On the first
  // page all four are silent, whereas a refused or failed pull raises an alert.
  const FakeReply replies[] = {FakeReply::json(refusal("暂无数据")), FakeReply::json({{"msg", "成功"}}),
                               FakeReply::json({{"code", 0}, {"list", "x"}}), networkFailure()};
  for (const auto& first : replies) {
    SCOPED_TRACE(first.body);
    open(first);
    EXPECT_TRUE(harness.alerts().empty());
    EXPECT_FALSE(harness.find<ui::ProgressHUD>()) << "the overlay goes";
    EXPECT_TRUE(listed().empty());
    // The label is still blank, not "共0个职位", because no count was ever accepted.
    EXPECT_EQ(count(), "");
    EXPECT_FALSE(emptyViewShown()) << "the empty view keeps its laid-out visibility";
  }
}

TEST_F(CollectedJobsTest, RemovingTheOnlyJobLeavesNoneAndTheEmptyView) {
  // The single job is number 5, so its id cannot be mistaken for its row number.
  open(listReply(1, collectedRows(1, 5)));
  reply(kCollectRoute, accepted());
  remove(5);
  EXPECT_EQ(count(), "共0个职位");
  EXPECT_EQ(screen->number(), 0);
  EXPECT_TRUE(listed().empty());
  EXPECT_TRUE(emptyViewShown());
  EXPECT_FALSE(harness.find<ui::ProgressHUD>());
  EXPECT_TRUE(harness.alerts().empty());
  ASSERT_EQ(requests(kCollectRoute).size(), 1u);
  const auto sent = requests(kCollectRoute).front();
  EXPECT_EQ(sent.param("id"), "5");
  // Signed over the job's id, while the list's own request is signed over the pid.
  EXPECT_EQ(sent.param("sign"), sign("5"));
  EXPECT_EQ(sent.param("uid"), kPid);
  EXPECT_EQ(sent.param("type"), "del");
  EXPECT_EQ(sent.param("timestamp"), "") << "no time stamp on the removal";
}

TEST_F(CollectedJobsTest, ARemovalAfterAPullDownMovedTheRowsTakesOutTheJobThatWasSwiped) {
  open(listReply(10, collectedRows(10)));
  auto slow = FakeReply::json(accepted());
  // Holds the removal's answer back so that the pull-down can change the rows first.
  slow.delay = 1;
  server.on(kCollectRoute, slow);
  swipeAway(3);
  ASSERT_TRUE(harness.runUntil([&] { return requests(kCollectRoute).size() == 1; }));
  // Meanwhile a job collected elsewhere comes first: job 3 now stands at the fourth row.
  base::Value moved = collectedRows(10);
  moved.insert(moved.begin(), collected(11));
  EXPECT_EQ(pull(false, listReply(11, moved)), "1");
  land();
  harness.advance(1);
  EXPECT_EQ(requests(kCollectRoute).front().param("id"), "3");
  // At the time of the swipe job 3 stood at index 2; after the pull-down index 2 holds job 2. A
  // removal by remembered index would take out job 2, so the row has to be found again by its id.
  EXPECT_EQ(listed(), (std::vector<std::string>{"11", "1", "2", "4", "5", "6", "7", "8", "9", "10"}));
  // One less than the 11 the pull-down brought, not than the 10 the list opened with.
  EXPECT_EQ(count(), "共10个职位");
  EXPECT_FALSE(emptyViewShown());
}

TEST_F(CollectedJobsTest, ARefusedRemovalShowsTheMessageAndKeepsTheRow) {
  open(listReply(3, collectedRows(3)));
  reply(kCollectRoute, refusal("该职位已下线"));
  // The middle row of three, so a wrong row taken out would show in the order that remains.
  remove(2);
  EXPECT_EQ(alertText(), "该职位已下线");
  EXPECT_EQ(listed(), jobIds(1, 3));
  EXPECT_EQ(count(), "共3个职位");
  EXPECT_FALSE(harness.find<ui::ProgressHUD>());
}

TEST_F(CollectedJobsTest, AFailedRemovalSaysTheNetworkFailedAndKeepsTheRow) {
  open(listReply(3, collectedRows(3)));
  server.on(kCollectRoute, networkFailure());
  remove(2);
  // A failed removal has its own wording; failed pulls say "网络连接失败".
  EXPECT_EQ(alertText(), "网络连接异常");
  EXPECT_EQ(listed(), jobIds(1, 3));
  EXPECT_EQ(count(), "共3个职位");
  EXPECT_FALSE(harness.find<ui::ProgressHUD>());
}

TEST_F(CollectedJobsTest, TheJobOfARowIsItsPidForTheJobPageAndTheRemoval) {
  base::Value row = collected(7);
  row["id"] = "999";  // the collection record's own number
  open(listReply(1, base::Value::array({row})));
  // With the detail refused, the page's job id can only have come from the row.
  reply(kDetailRoute, refusal());
  ASSERT_TRUE(openJob("职位7", "7"));
  ASSERT_TRUE(harness.back()) << harness.lastError();
  idle();
  closeAlerts();
  reply(kCollectRoute, accepted());
  remove(7);
  EXPECT_EQ(requests(kCollectRoute).back().param("id"), "7");
  EXPECT_EQ(requests(kCollectRoute).back().param("sign"), sign("7"));
}

TEST_F(CollectedJobsTest, RefusedAndFailedPullsSayWhyAndKeepTheRows) {
  // Ten held of thirty leaves more to come, so the footer is there for the pull-ups.
  open(listReply(30, collectedRows(10)));
  expectRefusedAndFailedPulls([&] {
    EXPECT_EQ(listed(), jobIds(1, 10));
    EXPECT_EQ(count(), "共30个职位");
  });
}

TEST_F(CollectedJobsTest, AfterARemovalTheNextPageIsStillTheSecondAndNoJobComesTwice) {
  open(listReply(20, collectedRows(10)));
  reply(kCollectRoute, accepted());
  // Leaves nine rows held and a total of 19. The page number must come from a counter: worked out
  // from the rows, 9 / 10 + 1 would ask for page one again.
  remove(4);
  EXPECT_EQ(count(), "共19个职位");
  // Nine rows held: the second page all the same; job 10, pushed onto it by a job collected
  // meanwhile, is not listed twice.
  EXPECT_EQ(pull(true, listReply(20, collectedRows(10, 10))), "2");
  std::vector<std::string> expected{"1", "2", "3", "5", "6", "7", "8", "9", "10"};
  // The page held jobs 10 to 19; job 10 is dropped as already listed and nine are added, which
  // makes 18 rows.
  for (int n = 11; n <= 19; ++n) expected.push_back(std::to_string(n));
  EXPECT_EQ(listed(), expected);
  // Job 19 comes a second time and is dropped, so only 20 is added.
  EXPECT_EQ(pull(true, listReply(20, collectedRows(2, 19))), "3");
  expected.push_back("20");
  EXPECT_EQ(listed(), expected);
}

TEST_F(CollectedJobsTest, ACountThatIsNoNumberNegativeOrBelowTheRowsHeldBreaksNothing) {
  // Text that is no number and negative values are shown as 0. The plain 3 is shown as it came,
  // although ten rows are held.
  for (const base::Value& count : {base::Value("abc"), base::Value(-5), base::Value("-5"), base::Value(3)}) {
    SCOPED_TRACE(count.dump());
    base::Value first = listReply(0, collectedRows(10));
    first["list"]["count"] = count;
    open(first);
    EXPECT_EQ(listed(), jobIds(1, 10));
    // `this->` reaches the fixture's count(), which the loop variable hides.
    EXPECT_EQ(this->count(), count == base::Value(3) ? "共3个职位" : "共0个职位");
    // Ten rows held already reach any of these totals, so there is nothing further to pull.
    EXPECT_FALSE(footerShown());
  }
  // Fewer in all than held: removals stop at nought and remove only what was swiped.
  open(listReply(1, collectedRows(2)));
  reply(kCollectRoute, accepted());
  remove(1);
  // Two rows under a total of 1: the first removal brings it to 0, and the second must leave it
  // there and not show -1.
  EXPECT_EQ(count(), "共0个职位");
  remove(2);
  EXPECT_EQ(count(), "共0个职位");
  EXPECT_TRUE(listed().empty());
  EXPECT_TRUE(emptyViewShown());
  EXPECT_EQ(requests(kCollectRoute).size(), 2u);

  // A next page whose count falls below the rows held ends the list.
  open(listReply(30, collectedRows(10)));
  // Twenty rows are now held against a new total of 12. The rows stay, the label follows the new
  // total, and the footer goes.
  EXPECT_EQ(pull(true, listReply(12, collectedRows(10, 11))), "2");
  EXPECT_EQ(listed().size(), 20u);
  EXPECT_EQ(count(), "共12个职位");
  EXPECT_FALSE(footerShown());
}

TEST_F(CollectedJobsTest, RowsWithoutAJobAreLeftOut) {
  base::Value rows = base::Value::array();
  rows.push_back(collected(1));
  base::Value noPid = collected(2);
  noPid.erase("pid");
  // An "id" does not stand in for a missing "pid": this row is left out all the same.
  noPid["id"] = "2";
  rows.push_back(noPid);
  base::Value emptyPid = collected(3);
  emptyPid["pid"] = "";
  rows.push_back(emptyPid);
  base::Value nullPid = collected(4);
  nullPid["pid"] = nullptr;
  rows.push_back(nullPid);
  // An entry that is not an object at all must be passed over without stopping the rows after it.
  rows.push_back("职位5");
  rows.push_back(collected(6));
  open(listReply(6, rows));
  EXPECT_EQ(listed(), (std::vector<std::string>{"1", "6"}));
  EXPECT_FALSE(harness.shows("职位2"));
  EXPECT_FALSE(harness.shows("职位3"));
  reply(kCollectRoute, accepted());
  // Job 6 was sixth in the reply but is second in the table. The id sent shows that the swiped row
  // is matched against the kept jobs, not the reply's entries.
  remove(6);
  EXPECT_EQ(listed(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(requests(kCollectRoute).back().param("id"), "6");
}

}  // namespace
}  // namespace jobs_test
