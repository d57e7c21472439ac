// The advanced job search: the seven conditions and what each picker's result makes of them,
// the values a search sends, the results page by page with its placeholders and stale
// replies, the area, position and list pickers, and the list resources they read.

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "JobsFixture.h"
#include "Jobs/AreaViewController.h"
#include "Jobs/HIghSearchEmployViewSetController.h"
#include "Jobs/JobPickerLists.h"
#include "Jobs/MyResumeViewController.h"
#include "Jobs/PositionController.h"
#include "Jobs/PositionThreeController.h"
#include "Jobs/SalaryViewController.h"
#include "Jobs/SearchResultController.h"
#include "Tool/PickerItems.h"
#include "Tool/ToolTexts.h"
#include "services/Analytics.h"
#include "ui/Device.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace jobs_test {
namespace {

using Text = std::optional<std::string>;

// Holds a reply back by 0.5, long enough for a test to start another request or close the screen
// before it lands. Tests that use it later idle for 1, so the late reply does arrive within the
// test.
testing_support::FakeReply slowly(const base::Value& value) {
  auto reply = testing_support::FakeReply::json(value);
  reply.delay = 0.5;
  return reply;
}

// A search reply carries its rows under list.data, unlike the offer pages, which carry them under
// list.list. The rows are passed as any value, so a test can put damaged ones inside an accepted
// envelope.
base::Value searchReply(base::Value rows) { return {{"code", 0}, {"msg", "成功"}, {"list", {{"data", std::move(rows)}}}}; }

class HighSearchTest : public JobsTest {
 protected:
  // Null until openConditions() runs. descs() reads through it, so tests that show a picker on its
  // own must not call descs().
  std::shared_ptr<HIghSearchEmployViewSetController> conditions;

  void openConditions() {
    conditions = AllocDeallocViewController::create<HIghSearchEmployViewSetController>();
    show(conditions);
  }
  // Gives null when the screen on top is of another type, so callers assert the result before
  // reading through it. That check is also how a test tells which screen a tap opened.
  template <typename T>
  std::shared_ptr<T> top() const {
    return std::dynamic_pointer_cast<T>(navigation->topViewController());
  }
  // The order is that of the rows: 0 place, 1 position, 2 salary, 3 study, 4 work years, 5 kind of
  // work, 6 kind of company. Tests index the result by these numbers.
  std::vector<std::string> descs() const {
    std::vector<std::string> result;
    for (const auto& row : conditions->arrEdit()) result.push_back(row.desc);
    return result;
  }
  // Taps "搜索" and lands the first page; the parameters of the request it sent.
  testing_support::RecordedRequest search() {
    // The count is taken before the tap because earlier searches stay recorded. Without the check
    // for one more request, back() could hand an older search to the caller and its values would
    // be compared by mistake.
    const std::size_t before = requests(kSearchRoute).size();
    tap("搜索");
    land();
    EXPECT_EQ(requests(kSearchRoute).size(), before + 1);
    return requests(kSearchRoute).back();
  }
  std::shared_ptr<ui::TableView> table() const { return harness.find<ui::TableView>(); }
  static std::vector<std::string> events() { return services::Analytics::shared()->events(); }
};

// ---- Conditions ----

TEST_F(HighSearchTest, SevenConditionsStartUnrestrictedWithTheirLines) {
  openConditions();
  EXPECT_TRUE(harness.shows("编辑搜索条件"));
  ASSERT_EQ(conditions->arrEdit().size(), 7u);
  const std::vector<std::string> titles{"工作地点", "职位类别", "薪资范围", "学历要求", "工作年限", "工作性质", "企业性质"};
  for (std::size_t row = 0; row < titles.size(); ++row) {
    EXPECT_EQ(conditions->arrEdit()[row].title, titles[row]);
    EXPECT_TRUE(harness.shows(titles[row]));
  }
  EXPECT_EQ(descs(), std::vector<std::string>(7, "不限"));
  auto list = table();
  EXPECT_EQ(conditions->heightForRowAtIndexPath(*list, {0, 3}), 44.0);
  EXPECT_EQ(conditions->heightForHeaderInSection(*list, 0), 16.0);
}

TEST_F(HighSearchTest, ASearchWithNothingChosenSendsBlanksAndEachSearchPushesANewScreen) {
  reply(kSearchRoute, searchReply(jobs(1)));
  openConditions();
  // Nobody is signed in here, so userid is blank as well. Blank means a single space in each of
  // these parameters, not an empty string.
  const auto sent = search();
  for (const char* key : {"workstate", "study", "workyear", "salarymin", "salarymax", "worktype", "workplaceprovince",
                          "workplacecity", "title", "userid"})
    EXPECT_EQ(sent.param(key), " ") << key;
  // Holding the first screen keeps it alive after the pop, so the second one cannot be given the
  // same address and the comparison at the end proves that a new controller was made.
  auto first = top<SearchResultController>();
  ASSERT_TRUE(first);
  navigation->popViewControllerAnimated(false);
  base::RunLoop::main().runPending();
  search();
  auto second = top<SearchResultController>();
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
}

TEST_F(HighSearchTest, TheWorkPlaceRowFollowsWhatTheAreaPickerHandsBack) {
  openConditions();
  struct Case {
    Text provinceName;
    std::string provinceID;
    Text cityName;
    std::string cityID;
    std::string desc;
    std::string province;
    std::string city;
  };
  // A province alone shows its name and sends city "0". Where province and city share name and id,
  // as with 北京市, the name is shown once and the city goes out blank. With 杭州市 the city's name
  // replaces the province's and both ids are sent. No names and ids of "0" give 不限 and two blanks.
  const std::vector<Case> cases{
      {"浙江省", "11", std::string(), "0", "浙江省", "11", "0"},
      {"北京市", "1", "北京市", "1", "北京市", "1", " "},
      {"浙江省", "11", "杭州市", "330100", "杭州市", "11", "330100"},
      {std::nullopt, "0", std::nullopt, "0", "不限", " ", " "},
  };
  reply(kSearchRoute, searchReply(base::Value::array()));
  // The four results go into one conditions screen in turn, so each must fully replace the one
  // before it. The last case, for example, has to clear 11 and 330100 left by 杭州市.
  for (const auto& c : cases) {
    conditions->takeWorkPlace(c.provinceName, c.provinceID, c.cityName, c.cityID);
    EXPECT_EQ(conditions->arrEdit()[0].desc, c.desc) << c.cityID;
    const auto sent = search();
    EXPECT_EQ(sent.param("workplaceprovince"), c.province) << c.desc;
    EXPECT_EQ(sent.param("workplacecity"), c.city) << c.desc;
    navigation->popViewControllerAnimated(false);
    base::RunLoop::main().runPending();
  }
}

TEST_F(HighSearchTest, PickerResultsBecomeRowsAndValues) {
  openConditions();
  conditions->takePosition(std::string("内科医生"));
  // The salary's text is for the row alone; its two bounds are kept apart and go out as salarymin
  // and salarymax.
  conditions->takeSalary(std::string("8000-10000元"), std::string("8000"), std::string("10000"));
  conditions->takeListChoice(HIghSearchEmployViewSetController::Study, std::string("博士"), std::string("5"));
  conditions->takeListChoice(HIghSearchEmployViewSetController::WorkYear, std::string("3-5年"), std::string("3"));
  conditions->takeListChoice(HIghSearchEmployViewSetController::WorkType, std::string("全职"), std::string("1"));
  conditions->takeListChoice(HIghSearchEmployViewSetController::Enterprise, std::string("公立医院"), std::string("1"));
  EXPECT_EQ(descs(), (std::vector<std::string>{"不限", "内科医生", "8000-10000元", "博士", "3-5年", "全职", "公立医院"}));
  reply(kSearchRoute, searchReply(base::Value::array()));
  const auto sent = search();
  EXPECT_EQ(sent.param("title"), "内科医生");
  EXPECT_EQ(sent.param("salarymin"), "8000");
  EXPECT_EQ(sent.param("salarymax"), "10000");
  EXPECT_EQ(sent.param("study"), "5");
  EXPECT_EQ(sent.param("workyear"), "3");
  EXPECT_EQ(sent.param("worktype"), "1");
  // The company's kind travels as workstate, while the kind of work travels as worktype. Both
  // happen to be "1" here, so a swap of the two would not show in these values.
  EXPECT_EQ(sent.param("workstate"), "1");
  // Saved without a choice: back to "不限".
  conditions->takePosition(std::string());
  // An emptied position arrives as an empty string, the salary and list choices as no value. Both
  // forms must count as nothing chosen and replace the text set earlier.
  conditions->takeSalary(std::nullopt, std::nullopt, std::nullopt);
  conditions->takeListChoice(HIghSearchEmployViewSetController::Study, std::nullopt, std::nullopt);
  EXPECT_EQ(descs()[1], "不限");
  EXPECT_EQ(descs()[2], "不限");
  EXPECT_EQ(descs()[3], "不限");
}

TEST_F(HighSearchTest, EachRowOpensItsPickerAndTheBackArrowChangesNothing) {
  openConditions();
  // A value other than 不限 is set first; otherwise a picker that wiped the row on the way back
  // would look the same as one that left it alone.
  conditions->takePosition(std::string("护士"));
  tap("职位类别");
  idle(0.5);
  ASSERT_TRUE(top<PositionController>());
  EXPECT_EQ(top<PositionController>()->title(), "职位类别");
  navigation->popViewControllerAnimated(false);
  idle(0.5);
  EXPECT_EQ(descs()[1], "护士");
  tap("工作地点");
  idle(0.5);
  EXPECT_TRUE(top<AreaViewController>());
  navigation->popViewControllerAnimated(false);
  idle(0.5);
  tap("学历要求");
  idle(0.5);
  // The salary picker's controller serves the study row too: the list file it is given decides
  // what it shows.
  ASSERT_TRUE(top<SalaryViewController>());
  EXPECT_TRUE(harness.shows("博士"));
  tap("博士");
  tap("~save_btn");
  idle(0.5);
  EXPECT_EQ(descs()[3], "博士");
  // The row keeps the text and the choices keep the id, here 博士 and "5". The search sends the id.
  EXPECT_EQ(conditions->choices().acadimicID, std::optional<std::string>("5"));
}

// ---- Results ----

class SearchResultTest : public HighSearchTest {
 protected:
  std::shared_ptr<SearchResultController> results;

  // The reply and the conditions must be in place before show(), because showing the screen is
  // what asks for page 1. Calling it again in the same test replaces the screen held in results.
  void openResults(const base::Value& first, JobsApi::Conditions given = {}) {
    reply(kSearchRoute, first);
    results = AllocDeallocViewController::create<SearchResultController>();
    results->setConditions(given);
    show(results);
    land();
  }
  // Pulls the footer, checks that exactly one request followed and returns the page number it
  // asked for, as text. The reply is set first, since it is served as soon as the request arrives.
  std::string pullUp(const base::Value& next) {
    reply(kSearchRoute, next);
    const std::size_t before = requests(kSearchRoute).size();
    EXPECT_TRUE(table()->refreshFooter()->pull());
    land();
    EXPECT_EQ(requests(kSearchRoute).size(), before + 1);
    return requests(kSearchRoute).back().param("page");
  }
  std::string pullDown(const base::Value& next) {
    reply(kSearchRoute, next);
    EXPECT_TRUE(table()->refreshHeader()->pull());
    land();
    return requests(kSearchRoute).back().param("page");
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> result;
    for (const auto& job : results->arrSearch()) result.push_back(job.jobVacancy);
    return result;
  }
  // Takes the first number and then the count, the reverse of jobs(count, first). So names(100, 3)
  // matches the rows of jobs(3, 100): 职位100 to 职位102.
  static std::vector<std::string> names(int first, int count) {
    std::vector<std::string> result;
    for (int n = first; n < first + count; ++n) result.push_back("职位" + std::to_string(n));
    return result;
  }
};

TEST_F(SearchResultTest, TheRequestCarriesThirteenValuesInOrderWithAConstantSign) {
  JobsApi::Conditions given;
  given.provinceID = "1";
  given.position = "内科医生";
  signIn();
  openResults(searchReply(jobs(1)), given);
  const auto sent = requests(kSearchRoute).front();
  std::vector<std::string> keys;
  // The recorded form keeps the order in which the values were sent, so comparing the keys as a
  // list checks order and completeness at once.
  for (const auto& [key, value] : sent.form) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"sign", "page", "pagesize", "workstate", "study", "workyear", "salarymin",
                                            "salarymax", "worktype", "workplaceprovince", "workplacecity", "title",
                                            "userid"}));
  // The sign is made from the fixed text "key", so it stays the same whatever the user, the page
  // or the conditions are.
  EXPECT_EQ(sent.param("sign"), sign("key"));
  EXPECT_EQ(sent.param("page"), "1");
  EXPECT_EQ(sent.param("pagesize"), "20");
  EXPECT_EQ(sent.param("userid"), kPid);
  EXPECT_EQ(sent.param("workplaceprovince"), "1");
  EXPECT_EQ(sent.param("title"), "内科医生");
  const auto all = events();
  EXPECT_EQ(std::count(all.begin(), all.end(), "zpsearch"), 1);
  EXPECT_TRUE(harness.shows("高级搜索"));
  EXPECT_TRUE(harness.shows("发布日期: 2026-12-01"));
}

TEST_F(SearchResultTest, PagesAppendAndAPullDownStartsOver) {
  openResults(searchReply(jobs(20)));
  EXPECT_EQ(pullUp(searchReply(jobs(20, 21))), "2");
  EXPECT_EQ(titles(), names(1, 40));
  // Five rows, 41 to 45, make a short third page. The pull-down after it must discard all 45 rows,
  // not just the last page.
  EXPECT_EQ(pullUp(searchReply(jobs(5, 41))), "3");
  EXPECT_EQ(pullDown(searchReply(jobs(20))), "1");
  EXPECT_EQ(titles(), names(1, 20));
  // page() is the next page to ask for, not the one shown. It goes 2, 3, 4 as pages 1 to 3 land,
  // and the pull-down's page 1 sets it back to 2.
  EXPECT_EQ(results->page(), 2);
}

TEST_F(SearchResultTest, AnEmptyLaterPageSaysSoAndTakesTheFooterAway) {
  openResults(searchReply(jobs(20)));
  EXPECT_EQ(pullUp(searchReply(base::Value::array())), "2");
  EXPECT_EQ(titles(), names(1, 20));
  EXPECT_TRUE(harness.shows("没有多余数据"));
  EXPECT_TRUE(table()->refreshFooter()->isHidden());
  // An empty page still counts as landed, so the number moves from 2 to 3 although no row was
  // added.
  EXPECT_EQ(results->page(), 3);
  // The notice goes away by itself; the wait has to outlast the time it stays up.
  idle(0.6);
  EXPECT_FALSE(harness.shows("没有多余数据"));
}

TEST_F(SearchResultTest, AnEmptyFirstPageHidesTheTable) {
  openResults(searchReply(base::Value::array()));
  // A hidden table is no longer found from the front: look for it in the screen's own views.
  std::shared_ptr<ui::TableView> hiddenTable;
  for (const auto& view : results->view()->subviews())
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) hiddenTable = table;
  ASSERT_TRUE(hiddenTable);
  EXPECT_TRUE(hiddenTable->isHidden());
  EXPECT_TRUE(harness.shows("抱歉，暂无相关职位"));
  EXPECT_TRUE(harness.findPicture("dropWater"));
}

TEST_F(SearchResultTest, AFailedOrMisshapenFirstPageShowsTheNetworkPlaceholderUntilRowsCome) {
  // Three ways to fail: a refusal, a list that is text, and rows given as an object where an array
  // belongs. The last two carry code 0, so the code alone does not make a page usable.
  for (const base::Value& bad : {refusal(), base::Value{{"code", 0}, {"list", "x"}},
                                 base::Value{{"code", 0}, {"list", {{"data", {{"a", 1}}}}}}}) {
    openResults(bad);
    EXPECT_TRUE(harness.shows(ToolTexts::Basic::kNetworkErrorText)) << bad.dump();
    // Unlike after an empty first page, the table stays visible here, and the pull-down below uses
    // its header to try again.
    EXPECT_FALSE(table()->isHidden());
    // Nothing landed, so the next page to ask for is still 1.
    EXPECT_EQ(results->page(), 1);
    pullDown(searchReply(jobs(2)));
    EXPECT_EQ(titles(), names(1, 2));
    EXPECT_FALSE(harness.shows(ToolTexts::Basic::kNetworkErrorText));
  }
}

TEST_F(SearchResultTest, OneRequestAtATimeAndStaleRepliesDropped) {
  openResults(searchReply(jobs(20)));
  // The pull-up is under way when the pull-down starts over: its page 2 must not follow the new page 1.
  server.on(kSearchRoute, slowly(searchReply(jobs(20, 21))));
  EXPECT_TRUE(table()->refreshFooter()->pull());
  // Called directly, this goes past the footer's own state, so it is the controller that has to
  // turn the second request away.
  results->loadMore();
  // The requests reach the server after a turn of the run loop; the pull-up's reply is slower.
  harness.runUntil([this] { return requests(kSearchRoute).size() > 2; }, 0.3);
  // The wait before this looks for a third request that must not come. It lasts at most 0.3, less
  // than the reply's 0.5, so page 2 is still on its way when the pull-down follows.
  EXPECT_EQ(requests(kSearchRoute).size(), 2u) << "a second pull-up while one is under way asks nothing";
  reply(kSearchRoute, searchReply(jobs(3, 100)));
  EXPECT_TRUE(table()->refreshHeader()->pull());
  // Long enough for both replies: the quick page 1 with rows 100 to 102 lands first, then the late
  // page 2, which must neither add its rows nor move the page number.
  idle(1);
  EXPECT_EQ(titles(), names(100, 3));
  EXPECT_EQ(results->page(), 2);
  EXPECT_FALSE(table()->refreshFooter()->isRefreshing());
  EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
  // One request for the opening, one for the pull-up and one for the pull-down.
  EXPECT_EQ(requests(kSearchRoute).size(), 3u);
}

TEST_F(SearchResultTest, AReplyAfterTheScreenClosedDoesNothing) {
  server.on(kSearchRoute, slowly(searchReply(jobs(2))));
  {
    // The screen is held in an inner block, so the test's own reference is gone by the time the
    // final wait ends. What is checked is that the late reply causes no further request.
    auto screen = AllocDeallocViewController::create<SearchResultController>();
    show(screen);
    navigation->popViewControllerAnimated(false);
    idle(0.5);
  }
  idle(1);
  EXPECT_EQ(requests(kSearchRoute).size(), 1u);
}

TEST_F(SearchResultTest, ARowOpensItsJobWithItsStateAsText) {
  openResults(searchReply(jobs(3)));
  tap("职位2");
  land();
  auto page = top<MyResumeViewController>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->modelData().jobId, "2");
  EXPECT_EQ(page->modelData().jobSaved, "1");
}

TEST_F(SearchResultTest, TenThousandRowsAndRowsThatAreNoObjects) {
  base::Value rows = jobs(10000);
  // Two more entries make 10002, but text and a number cannot be read as jobs. Both the model and
  // the table must count 10000, or the table would ask for rows that do not exist.
  rows.push_back("x");
  rows.push_back(7);
  openResults(searchReply(rows));
  EXPECT_EQ(results->arrSearch().size(), 10000u);
  EXPECT_EQ(table()->numberOfRowsInSection(0), 10000);
}

// ---- Pickers ----

TEST_F(HighSearchTest, AreaPickerSavedAtOnceHandsBackNothingChosen) {
  auto area = AllocDeallocViewController::create<AreaViewController>();
  std::vector<std::string> got;
  // The flag proves that the block ran. Without it, a save that called nothing would skip the
  // checks inside the block unnoticed.
  bool called = false;
  area->setResumeBlock([&](const Text& pn, const std::string& pid, const Text& cn, const std::string& cid) {
    called = true;
    EXPECT_FALSE(pn);
    EXPECT_FALSE(cn);
    got = {pid, cid};
  });
  show(area);
  EXPECT_TRUE(harness.shows("北京市"));
  area->saveAction();
  ASSERT_TRUE(called);
  EXPECT_EQ(got, (std::vector<std::string>{"0", "0"}));
}

TEST_F(HighSearchTest, AnotherProvinceClearsTheCity) {
  auto area = AllocDeallocViewController::create<AreaViewController>();
  std::vector<std::string> got;
  area->setResumeBlock([&](const Text& pn, const std::string& pid, const Text& cn, const std::string& cid) {
    // A missing province name becomes "(none)" and so stays distinct from an empty one. For the
    // city both turn into "", so this test does not tell them apart.
    got = {pn.value_or("(none)"), pid, cn.value_or(""), cid};
  });
  show(area);
  tap("浙江省");
  tap("杭州市");
  EXPECT_EQ(area->state().cityID, 330100);
  tap("北京市");
  // City ids start over with the province: 0 stands for no city and row -1 for no marked row.
  // Keeping 330100 would pair 杭州市 with 北京市.
  EXPECT_EQ(area->state().cityID, 0);
  EXPECT_EQ(area->state().currentRowTwo, -1);
  tap("北京市");  // the chosen province again changes nothing
  EXPECT_EQ(area->state().provinceName, std::optional<std::string>("北京市"));
  area->saveAction();
  EXPECT_EQ(got, (std::vector<std::string>{"北京市", "1", "", "0"}));
}

TEST_F(HighSearchTest, PositionPickerSavedAtOnceReportsTheFirstGroup) {
  auto position = AllocDeallocViewController::create<PositionController>();
  // Starts with a value, so that the block handing back no name can be told from the block leaving
  // the variable untouched.
  Text got = std::string("x");
  bool called = false;
  position->setResumeBlock([&](const Text& name) {
    called = true;
    got = name;
  });
  show(position);
  const std::size_t before = events().size();
  position->saveAction();
  ASSERT_TRUE(called);
  EXPECT_FALSE(got);
  EXPECT_EQ(events().size(), before + 1);
  // The first group is reported to analytics even though nothing was tapped and the name handed
  // back is missing.
  EXPECT_EQ(events().back(), "ylws");
  EXPECT_EQ(PositionController::eventOfGroup(184), std::string("znelse"));
  // A group id without an event gives a null pointer, so callers must test the result before using
  // it as text. Group 2 is not in the group list.
  EXPECT_EQ(PositionController::eventOfGroup(2), nullptr);
}

TEST_F(HighSearchTest, AGroupChangeClearsThePosition) {
  auto position = AllocDeallocViewController::create<PositionController>();
  Text byGroup;
  bool byPosition = false;
  // The picker has two ways out: this block receives a save with just a group chosen, the other
  // one a save with a position. The test watches both to see which is taken.
  position->setResumeBlock([&](const Text& name) { byGroup = name; });
  position->setResumeBlock1([&](const Text&) { byPosition = true; });
  show(position);
  tap("药师");
  EXPECT_EQ(position->state().nameTwo, std::optional<std::string>("药师"));
  tap("医药");
  EXPECT_FALSE(position->state().nameTwo);
  EXPECT_EQ(position->state().idOne, 79);
  // Tapping the chosen group again must not unselect it; the row stays 1.
  tap("医药");
  EXPECT_EQ(position->state().currentRowOne, 1);
  const std::size_t before = events().size();
  position->saveAction();
  EXPECT_FALSE(byPosition);
  EXPECT_EQ(byGroup, std::optional<std::string>("医药"));
  // Reads the first event logged after the count was taken, so events from the taps before the
  // save do not matter. Group 79, 医药, logs "yx".
  EXPECT_EQ(events().at(before), "yx");
}

TEST_F(HighSearchTest, AThirdLevelSaveClosesBothPickersOnEitherSystem) {
  // The pickers are closed under two system versions, and both must end on the conditions screen.
  // Each round opens its own conditions, so the second cannot pass on the first one's result.
  for (const char* version : {"9.0", "7.1"}) {
    ui::Device::current().setSystemVersion(version);
    openConditions();
    tap("职位类别");
    idle(0.5);
    auto position = top<PositionController>();
    ASSERT_TRUE(position);
    tap("医生");
    idle(0.5);
    auto three = top<PositionThreeController>();
    ASSERT_TRUE(three) << version;
    EXPECT_EQ(three->title(), "医生");
    EXPECT_FALSE(position->state().arrTwo.front().isChoose) << "never marked";
    // Nothing was tapped on the third level, so the save falls back to the name of the position
    // that opened it.
    three->saveAction();
    idle(0.5);
    EXPECT_EQ(navigation->topViewController(), conditions) << version;
    EXPECT_EQ(descs()[1], "医生") << "saved empty: the position's name";
  }
  // The device is shared by the tests, so the version set in the loop has to be taken back.
  ui::Device::current().reset();
}

TEST_F(HighSearchTest, BackFromTheThirdLevelThenSaveHandsBackThePosition) {
  openConditions();
  tap("职位类别");
  idle(0.5);
  tap("医生");
  idle(0.5);
  ASSERT_TRUE(top<PositionThreeController>());
  // Going back without saving leaves the second level open with 医生 tapped. The next tap on the
  // same row must open the third level again rather than be ignored as a repeat.
  navigation->popViewControllerAnimated(false);
  idle(0.5);
  tap("医生");
  idle(0.5);
  ASSERT_TRUE(top<PositionThreeController>()) << "opens on every tap";
  tap("内科医生");
  tap("~save_btn");
  idle(0.5);
  EXPECT_EQ(descs()[1], "内科医生");
  tap("职位类别");
  idle(0.5);
  tap("医生");
  idle(0.5);
  navigation->popViewControllerAnimated(false);
  idle(0.5);
  // This save comes from the second level after the third was left unsaved. It hands back 医生,
  // which replaces the 内科医生 saved in the earlier round.
  top<PositionController>()->saveAction();
  idle(0.5);
  EXPECT_EQ(descs()[1], "医生");
}

TEST_F(HighSearchTest, APickerWithoutABlockSavesNothingAndStays) {
  openConditions();
  auto three = AllocDeallocViewController::create<PositionThreeController>();
  // Pushed above the conditions, so there is a screen to return to and staying put is a real
  // result.
  navigation->pushViewController(three, false);
  idle(0.5);
  three->saveAction();
  idle(0.5);
  EXPECT_EQ(navigation->topViewController(), three);
}

TEST_F(HighSearchTest, TheListPickerHandsBackItsEntry) {
  auto salary = AllocDeallocViewController::create<SalaryViewController>();
  salary->setFlagPlist("salary.plist");
  std::vector<std::string> got;
  salary->setResumeBlock2([&](const Text& text, const Text& min, const Text& max) {
    got = {text.value_or("-"), min.value_or("-"), max.value_or("-")};
  });
  show(salary);
  tap("3000元以下");
  // The second tap replaces the first: one entry is chosen at a time, and the mark moves from row
  // 0 to row 6.
  tap("20000元以上");
  auto list = table();
  // Asks the data source for the cell itself, so a row can be checked whether or not it is on the
  // screen. A mark is an image in the accessory view.
  auto mark = [&](int row) {
    auto cell = list->dataSource()->cellForRowAtIndexPath(*list, {0, row});
    return std::dynamic_pointer_cast<ui::ImageView>(cell->accessoryView()) != nullptr;
  };
  EXPECT_FALSE(mark(0));
  EXPECT_TRUE(mark(6));
  salary->saveAction();
  // The top range has no upper bound: its maximum comes back as an empty string, not as a missing
  // value, which would read "-".
  EXPECT_EQ(got, (std::vector<std::string>{"20000元以上", "20000", ""}));
}

TEST_F(HighSearchTest, AListSavedWithoutATapOrMissingHandsBackNothing) {
  // A list that exists but was not tapped and a list that does not exist must end alike: the block
  // is called, with neither text nor id.
  for (const char* list : {"study.plist", "nothing.plist"}) {
    auto study = AllocDeallocViewController::create<SalaryViewController>();
    study->setFlagPlist(list);
    bool called = false;
    study->setResumeBlock([&](const Text& text, const Text& id) {
      called = true;
      EXPECT_FALSE(text);
      EXPECT_FALSE(id);
    });
    show(study);
    study->saveAction();
    EXPECT_TRUE(called) << list;
  }
  EXPECT_TRUE(SalaryViewController::entries("nothing.plist").empty());
}

// ---- The lists ----

TEST(JobListsTest, EveryListParsesWithUniqueIdsAndKnownKeys) {
  testing_support::Sandbox sandbox;
  // Collects the ids of one list and fails on a repeat, because insert() reports false for an id
  // already in the set. The ids are returned so that other lists' keys can be checked against
  // them.
  auto ids = [](const base::Value& array) {
    std::set<int> seen;
    for (const auto& item : array) {
      EXPECT_TRUE(seen.insert(base::intValue(base::member(item, "id"))).second) << item.dump();
      EXPECT_TRUE(base::member(item, "name").is_string());
    }
    return seen;
  };
  const base::Value provinceList = PickerItems::resourceArray("province_employ.plist");
  const auto provinces = ids(provinceList);
  EXPECT_EQ(provinces.size(), 34u);
  const base::Value cities = PickerItems::resourceDictionary("city_employ.plist");
  for (const auto& [key, value] : cities.items()) {
    // City lists are keyed by province id, so a key that matches no province would be a list
    // nobody can reach.
    EXPECT_TRUE(provinces.count(std::stoi(key))) << key;
    EXPECT_FALSE(ids(base::member(value, "list")).empty()) << key;
  }
  const base::Value groupList = PickerItems::resourceArray("position_one.plist");
  const auto groups = ids(groupList);
  EXPECT_EQ(groups, (std::set<int>{1, 79, 141, 150, 158, 168, 184}));
  std::set<int> positions;
  const base::Value two = PickerItems::resourceDictionary("position_two.plist");
  for (const auto& [key, value] : two.items()) {
    EXPECT_TRUE(groups.count(std::stoi(key))) << key;
    // Position ids must be unique across all groups, not just within one: the third level is keyed
    // by the position id alone, so a shared id would open the same list from two places.
    for (int id : ids(value)) EXPECT_TRUE(positions.insert(id).second) << id;
  }
  const base::Value three = PickerItems::resourceDictionary("position_three.plist");
  for (const auto& [key, value] : three.items()) {
    EXPECT_TRUE(positions.count(std::stoi(key))) << key;
    // Called for its checks alone. An empty third-level list passes here, whereas an empty city
    // list fails above.
    ids(value);
  }
  for (const char* list : {"salary.plist", "study.plist", "workyear.plist", "worktype.plist", "workstate.plist"}) {
    const auto entries = SalaryViewController::entries(list);
    EXPECT_FALSE(entries.empty()) << list;
    std::set<std::string> seen;
    for (const auto& entry : entries) EXPECT_TRUE(seen.insert(entry.id).second) << list;
  }
}

TEST(JobListsTest, DamagedEntriesAreLeftOut) {
  // An id beyond an int once wrapped: 4294967297 read as 1.
  const base::Value list = {{{"id", 1}, {"name", "甲"}}, {{"id", "12a"}, {"name", "乙"}}, {{"id", "3"}, {"name", 4}},
                            "x", {{"id", 4294967297LL}, {"name", "戊"}}, {{"id", "4"}, {"name", "丁"}}};
  // Of six entries two remain: 1 with 甲, and "4" with 丁, as an id in digits may be text. Left out
  // are "12a", the name that is a number, the entry that is plain text, and the id too large for
  // an int.
  const auto items = JobPickerLists::items<MajorModel>(list);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].id, 4);
  // An object where an array belongs gives no items instead of failing.
  EXPECT_TRUE(JobPickerLists::items<MajorModel>(base::Value::object()).empty());
}

}  // namespace
}  // namespace jobs_test
