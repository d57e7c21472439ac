// A question list: its requests and pages, the footer, the question area's off switch,
// refreshing with its own column on "reload", the counts it tells the home, opening a row,
// and what refusals, failures, late pages and odd replies leave.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Questions/QuestionAreaInfoViewController.h"
#include "Questions/QuestionAreaTableView.h"
#include "Questions/QuestionColumnsScreen.h"
#include "QuestionsFixture.h"
#include "Tool/BasicViewController.h"
#include "Tool/NoDataView.h"
#include "base/Log.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;
using Place = QuestionAreaTableView::Place;

// A screen of columns whose selected column the test sets.
class ColumnsScreen : public BasicViewController, public QuestionColumnsScreen {
 public:
  // What indexName() reports. It is separate from the column a list was created with, so a test
  // can make the two differ.
  std::string selected = "asktome";
  const std::string& indexName() const override { return selected; }
};

class QuestionListTest : public QuestionsTest {
 protected:
  std::shared_ptr<ColumnsScreen> screen;

  // Signs in before the screen exists, since the list's requests carry and sign the doctor's pid.
  // The first push also builds the navigation stack that opened questions land on.
  void SetUp() override {
    signIn();
    screen = AllocDeallocViewController::create<ColumnsScreen>();
    push(screen);
  }

  // Lists are 375 wide, so x values of 0, 375 and 750 put several side by side without overlap.
  // The caller's pointer is not the sole owner: the screen's view holds the list too until it is
  // removed from there.
  std::shared_ptr<QuestionAreaTableView> addList(Place place, const std::string& act, double x = 0) {
    auto list = QuestionAreaTableView::create({x, 100, 375, 400}, place, act);
    screen->view()->addSubview(list);
    list->layoutIfNeeded();
    return list;
  }
  const char* route(Place place) const { return place == Place::Home ? kListRoute : kMyReplyRoute; }

  // Lets the replies on their way land.
  void landed() {
    // Returns as soon as nothing is running, so call it after the load has been started. The extra
    // turn of the run loop lets work queued by the last reply finish before a test looks at the
    // list.
    ASSERT_TRUE(waitForReplies());
    base::RunLoop::main().runPending();
  }

  static std::vector<std::string> titles(const QuestionAreaTableView& list) {
    std::vector<std::string> shown;
    for (const auto& row : list.questionListArray()) shown.push_back(row.questionTitle);
    return shown;
  }
  static bool footerShown(const QuestionAreaTableView& list) { return !list.refreshFooter()->isHidden(); }
  // firstIn also finds hidden views, hence the check of isHidden. A list that has no such view at
  // all counts as not showing one.
  static bool noDataShown(QuestionAreaTableView& list) {
    auto view = firstIn<NoDataView>(list.selfAs<ui::View>());
    return view && !view->isHidden();
  }
};

TEST_F(QuestionListTest, EachPlaceAsksItsCommandForItsOwnColumnTenAtATime) {
  const struct {
    Place place;
    const char* act;
    const char* command;
  } cases[] = {
      {Place::Home, "asktome", "quesList"}, {Place::Home, "all", "quesList"}, {Place::MyReplies, "edit", "myreply"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.act);
    server.on(route(c.place), FakeReply::json(page(rows(3))));
    auto list = addList(c.place, c.act);
    // Both Home cases share one route, so the second starts with a request already recorded.
    // Counting from `before` makes the wait end on this case's own request, which back() then
    // returns.
    const auto before = server.requestsTo(route(c.place)).size();
    if (c.place == Place::Home)
      list->getHomeColumnAllData();
    else
      list->getMyReplyData();
    ASSERT_TRUE(waitForRequests(route(c.place), before + 1));
    auto request = server.requestsTo(route(c.place)).back();
    EXPECT_EQ(request.method, "GET");
    // names() keeps the order of sending, so this pins the sequence of the parameters as well as
    // their presence.
    EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "act", "sign", "pagesize", "page"}));
    EXPECT_EQ(request.param("command"), c.command);
    EXPECT_EQ(request.param("userid"), kPid);
    EXPECT_EQ(request.param("act"), c.act);
    // The sign covers the pid followed directly by the act, then the API key; command, page size
    // and page number stay outside it.
    EXPECT_EQ(request.param("sign"), sign({kPid, c.act}));
    EXPECT_EQ(request.param("pagesize"), "10");
    EXPECT_EQ(request.param("page"), "1");
    landed();
    EXPECT_EQ(titles(*list), (std::vector<std::string>{"问题1", "问题2", "问题3"}));
  }
}

TEST_F(QuestionListTest, APageCounterAdvancesWithEachPageAndARefreshStartsItAgain) {
  auto list = addList(Place::Home, "all");
  server.on(kListRoute, FakeReply::json(page(rows(7), 1)));
  list->getHomeColumnAllData();
  landed();
  // Runs on from the first load, which left questions 1 to 7 listed and page 1 fetched. The steps
  // depend on one another, so their order matters: each starts from the rows and the page that the
  // previous one left.
  const struct {
    void (QuestionAreaTableView::*load)();
    int firstRow;  // the first question of the page the server gives
    const char* page;
    std::size_t rowsAfter;
  } steps[] = {
      {&QuestionAreaTableView::loadMore, 8, "2", 14},  // seven rows held: the next page, not the first again
      {&QuestionAreaTableView::loadMore, 15, "3", 21},
      {&QuestionAreaTableView::beginRefresh, 1, "1", 7},
      {&QuestionAreaTableView::loadMore, 8, "2", 14},
      {&QuestionAreaTableView::loadMore, 12, "3", 18},  // questions 12 to 14 are listed already
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.page);
    // The route is given a new page before every load, because the fake server answers with what
    // was set and does not work out a page from the request.
    server.on(kListRoute, FakeReply::json(page(rows(7, step.firstRow), 1)));
    const auto before = server.requestsTo(kListRoute).size();
    ((*list).*step.load)();
    ASSERT_TRUE(waitForRequests(kListRoute, before + 1));
    EXPECT_EQ(server.requestsTo(kListRoute).back().param("page"), step.page);
    landed();
    // The last step shows the merging by id: questions 1 to 14 are held, the page brings 12 to 18,
    // three of them are known already, and 14 + 4 gives 18 rows. The refresh step replaces
    // instead, going from 21 rows back to 7.
    EXPECT_EQ(list->questionListArray().size(), step.rowsAfter);
  }

  // Page 3 was the last one accepted, so this refused request asks for page 4. The counter may
  // move on only once a page has been accepted, or the retry below would skip to page 5 and lose a
  // page of questions.
  server.on(kListRoute, FakeReply::json({{"code", 2}, {"msg", "稍后再试"}}));
  list->loadMore();
  ASSERT_TRUE(waitForAlert());
  dismissAlert();
  server.on(kListRoute, FakeReply::json(page(rows(1), 0)));
  list->loadMore();
  // Eight requests in all: the first load, five steps, the refused page and its retry. Waiting for
  // the eighth keeps back() from returning the refused one, which asked for the same page.
  ASSERT_TRUE(waitForRequests(kListRoute, 8));
  EXPECT_EQ(server.requestsTo(kListRoute).back().param("page"), "4") << "a refused page is asked for again";
}

TEST_F(QuestionListTest, TheFooterShowsOnlyWhileTheServerSaysMoreFollows) {
  auto list = addList(Place::Home, "all");
  EXPECT_FALSE(footerShown(*list)) << "nothing said yet that more follows";
  const struct {
    Value more;
    bool shown;
  } cases[] = {{1, true}, {0, false}, {"1", true}, {"", false}, {nullptr, false}, {2, false}};
  // One list goes through all the cases, so a footer shown by one reply has to be hidden again by
  // the next. The number 1 and the text "1" count as yes; 0, 2, an empty text and a missing key do
  // not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.more.dump());
    Value reply = page(rows(10));
    // page() always writes `more`, so the null case stands for a reply without the key and takes
    // it out again.
    if (c.more.is_null())
      reply["data"].erase("more");
    else
      reply["data"]["more"] = c.more;
    server.on(kListRoute, FakeReply::json(reply));
    list->beginRefresh();
    landed();
    EXPECT_EQ(footerShown(*list), c.shown);
  }
}

TEST_F(QuestionListTest, WithTheQuestionAreaOffAHomeListAsksNothingButLoadMoreStillAsks) {
  // Switched off before the list is created and asked to load, so no request can have started
  // under the old setting.
  switchQuestionAreaOff();
  NotificationLog counts("reloadBadgeView");
  auto list = addList(Place::Home, "asktome");
  list->getHomeColumnAllData();
  // Checked without waiting for any reply: with the switch off the list shows the view within the
  // call itself.
  EXPECT_TRUE(noDataShown(*list));
  EXPECT_TRUE(counts.posts.empty());
  list->beginRefresh();
  // A refresh reports a count of zero at once, although nothing was asked, while the first load
  // above reported none.
  ASSERT_EQ(counts.posts.size(), 1u);
  EXPECT_EQ(counts.posts[0], (Value{{"columnName", "asktome"}, {"number", "0"}}));
  EXPECT_EQ(server.requestsTo(kListRoute).size(), 0u);

  server.on(kListRoute, FakeReply::json(page(rows(2))));
  list->loadMore();
  ASSERT_TRUE(waitForRequests(kListRoute, 1));
  landed();

  auto mine = addList(Place::MyReplies, "reply");
  server.on(kMyReplyRoute, FakeReply::json(page(rows(1, 1, "qid"))));
  mine->getMyReplyData();
  ASSERT_TRUE(waitForRequests(kMyReplyRoute, 1)) << "the doctor's own replies do not depend on the switch";
}

TEST_F(QuestionListTest, ReloadRefreshesEveryListWithItsOwnColumnAndThePhoneColumnNeverAsks) {
  server.on(kListRoute, FakeReply::json(page(rows(2))));
  auto askToMe = addList(Place::Home, "asktome", 0);
  auto phone = addList(Place::Home, "mobileDetail", 375);
  auto followUps = addList(Place::Home, "zhuiwen", 750);
  // The screen's selected column now differs from that of two of the three lists. If a reload took
  // its column from the screen, "asktome" would be missing from the requests below.
  screen->selected = "zhuiwen";
  phone->getHomeColumnAllData();
  phone->loadMore();
  base::NotificationCenter::defaultCenter().post("reload");
  ASSERT_TRUE(waitForRequests(kListRoute, 2));
  landed();
  std::vector<std::string> acts;
  for (const auto& request : server.requestsTo(kListRoute)) acts.push_back(request.param("act"));
  // Both lists ask on the same post and the order in which their requests arrive is not what is
  // tested, so the acts are sorted before comparing.
  std::sort(acts.begin(), acts.end());
  EXPECT_EQ(acts, (std::vector<std::string>{"asktome", "zhuiwen"}));

  // The screen's view and the test's pointer must both let go. That the weak pointer then expires
  // shows that nothing else, such as the "reload" registration, keeps a removed list alive.
  std::weak_ptr<QuestionAreaTableView> gone = askToMe;
  askToMe->removeFromSuperview();
  askToMe.reset();
  ASSERT_TRUE(gone.expired());
  base::NotificationCenter::defaultCenter().post("reload");
  // Two lists remain on the screen, but the phone column stays silent, so this post adds exactly
  // one request to the two before.
  ASSERT_TRUE(waitForRequests(kListRoute, 3));
  landed();
  EXPECT_EQ(server.requestsTo(kListRoute).size(), 3u) << "a list that is gone hears nothing";
}

TEST_F(QuestionListTest, AHomeRefreshTellsTheHomeItsCountAndAnEmptyOneShowsTheNoDataView) {
  // The log listens from its construction on, so it has to stand before the list makes its first
  // call.
  NotificationLog counts("reloadBadgeView");
  auto list = addList(Place::Home, "asktome");
  server.on(kListRoute, FakeReply::json(page(rows(3))));
  list->getHomeColumnAllData();
  landed();
  EXPECT_TRUE(counts.posts.empty()) << "a first load tells nothing";
  EXPECT_FALSE(noDataShown(*list));

  list->beginRefresh();
  landed();
  ASSERT_EQ(counts.posts.size(), 1u);
  // The count is posted as text, and the column name tells the receiver which column it belongs
  // to.
  EXPECT_EQ(counts.posts[0], (Value{{"columnName", "asktome"}, {"number", "3"}}));

  server.on(kListRoute, FakeReply::json(page(Value::array())));
  list->beginRefresh();
  landed();
  ASSERT_EQ(counts.posts.size(), 2u);
  EXPECT_EQ(counts.posts[1]["number"], "0");
  EXPECT_TRUE(noDataShown(*list));
  EXPECT_TRUE(harness.findShowing("暂无数据"));

  // The list of the doctor's replies stands beside the first one. Its refresh lands a row, yet the
  // log must stay at the two posts made by the home list.
  auto mine = addList(Place::MyReplies, "edit", 375);
  server.on(kMyReplyRoute, FakeReply::json(page(rows(1, 1, "qid"))));
  mine->beginRefresh();
  landed();
  EXPECT_EQ(counts.posts.size(), 2u) << "the doctor's replies tell the home nothing";
}

// A pull that brings fewer questions than the list showed (one was answered meanwhile): the
// header goes back up over the new rows, never over rows that are gone.
TEST_F(QuestionListTest, APullThatBringsFewerQuestionsShowsOnlyThem) {
  // Collects what is logged at error level or above during the pull, so a cell requested for a row
  // that no longer exists shows up even if nothing crashes.
  std::vector<std::string> errors;
  base::setLogObserver([&](base::LogLevel level, std::string_view line) {
    if (level >= base::LogLevel::Error) errors.emplace_back(line);
  });
  // Taller than the lists of addList, so that nine rows are on screen at once. The ninth must be
  // visible before the pull for its disappearance to matter.
  auto list = QuestionAreaTableView::create({0, 64, 375, 557}, Place::Home, "all");
  screen->view()->addSubview(list);
  server.on(kListRoute, FakeReply::json(page(rows(9))));
  list->getHomeColumnAllData();
  landed();
  ASSERT_EQ(list->visibleCells().size(), 9u);

  // Questions 2 to 9: question 1 has gone, so every remaining one moves up a row and the last row
  // vanishes.
  server.on(kListRoute, FakeReply::json(page(rows(8, 2))));
  // Started through the header and not through the list's beginRefresh(), so the header's way down
  // and back up is part of what runs.
  list->refreshHeader()->beginRefreshing();
  landed();
  // The observer writes into the local `errors` by reference, so it is taken off once the pull is
  // over.
  base::setLogObserver({});
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_EQ(list->contentOffset().y, 0);
  std::vector<std::string> shown;
  for (const auto& cell : list->visibleCells())
    shown.push_back(firstIn<ui::Label>(cell->selfAs<ui::View>())->text());
  // The order of visibleCells() is not relied on. Sorting as text matches the list's order here
  // because the titles end in single digits, 2 to 9.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, titles(*list));
  EXPECT_EQ(shown.size(), 8u);
}

TEST_F(QuestionListTest, ARowOpensItsQuestionAsTheListsPlaceAndTheSelectedColumnSay) {
  // Questions 41 and 42. The second row is touched below, so a list that always opened its first
  // question would fail.
  server.on(kListRoute, FakeReply::json(page(rows(2, 41))));
  server.on(kDetailRoute, FakeReply::json({{"code", 1}}));
  auto home = addList(Place::Home, "asktome");
  home->getHomeColumnAllData();
  landed();
  ASSERT_TRUE(harness.tap("问题42")) << harness.lastError();
  finishAnimations();
  auto detail = std::dynamic_pointer_cast<QuestionAreaInfoViewController>(top());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->questionId(), "42");
  EXPECT_EQ(detail->fromType(), 0);
  EXPECT_EQ(detail->columnName(), "asktome");
  navigation->popViewControllerAnimated(false);
  finishAnimations();

  // Both lists would fill the same frame, so the first is taken away before the second is added
  // and touched.
  home->removeFromSuperview();
  screen->selected = "agree";
  // The doctor's replies name the question under "qid" where the home list uses "id"; the detail
  // must receive 51 all the same. The place decides fromType, 0 for Home and 1 for MyReplies,
  // while the column name matches the one selected on the screen.
  server.on(kMyReplyRoute, FakeReply::json(page(rows(1, 51, "qid"))));
  auto mine = addList(Place::MyReplies, "agree");
  mine->getMyReplyData();
  landed();
  ASSERT_TRUE(harness.tap("问题51")) << harness.lastError();
  finishAnimations();
  detail = std::dynamic_pointer_cast<QuestionAreaInfoViewController>(top());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->questionId(), "51");
  EXPECT_EQ(detail->fromType(), 1);
  EXPECT_EQ(detail->columnName(), "agree");
}

TEST_F(QuestionListTest, ADeletedQuestionOnlySaysSo) {
  screen->selected = "del";
  server.on(kMyReplyRoute, FakeReply::json(page(rows(1, 61, "qid"))));
  auto list = addList(Place::MyReplies, "del");
  list->getMyReplyData();
  landed();
  ASSERT_TRUE(harness.tap("问题61")) << harness.lastError();
  finishAnimations();
  // The touch brings a brief message instead of a push: the list's screen stays on top and no
  // detail is requested.
  EXPECT_EQ(top(), screen);
  EXPECT_EQ(harness.briefMessages(), (std::vector<std::string>{"该问题已删除"}));
  EXPECT_EQ(server.requestsTo(kDetailRoute).size(), 0u);
}

TEST_F(QuestionListTest, APageAskedForBeforeANewerRefreshIsDropped) {
  auto list = addList(Place::Home, "all");
  server.on(kListRoute, FakeReply::json(page(rows(10), 1)));
  list->getHomeColumnAllData();
  landed();
  FakeReply slow = FakeReply::json(page(rows(10, 11), 1));
  slow.delay = 0.4;
  server.on(kListRoute, slow);
  list->loadMore();
  // The slow page must have reached the server before the route's answer is replaced, or page 2
  // would get the quick reply and nothing would arrive late.
  ASSERT_TRUE(waitForRequests(kListRoute, 2));
  server.on(kListRoute, FakeReply::json(page(rows(2, 101))));
  list->beginRefresh();
  landed();
  // The late page held questions 11 to 20. Appending them after the refresh would leave twelve
  // rows of two different loads.
  EXPECT_EQ(titles(*list), (std::vector<std::string>{"问题101", "问题102"}));
  // Dropping the late page must still end the footer's loading state that its request began.
  EXPECT_FALSE(list->refreshFooter()->isRefreshing());
}

TEST_F(QuestionListTest, RefusalsShowTheServersWordsAndFailuresOneNetworkAlert) {
  auto list = addList(Place::Home, "all");
  server.on(kListRoute, FakeReply::json(page(rows(3))));
  list->getHomeColumnAllData();
  landed();

  server.on(kListRoute, FakeReply::json({{"code", 5}, {"msg", "栏目已关闭"}}));
  list->beginRefresh();
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "栏目已关闭");
  EXPECT_EQ(titles(*list).size(), 3u) << "the rows stay";
  dismissAlert();

  server.on(kListRoute, FakeReply::json({{"code", 5}}));
  list->beginRefresh();
  landed();
  EXPECT_TRUE(harness.alerts().empty()) << "a refusal without words shows nothing";

  // Accepted by its code, but `data` is an array where an object holding the rows is expected, so
  // the list reports a malformed reply and keeps its rows.
  server.on(kListRoute, FakeReply::json({{"code", 0}, {"data", Value::array()}}));
  list->beginRefresh();
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "服务器返回数据异常，请稍后重试");
  dismissAlert();

  server.stop();
  // An unrelated alert is already up when the request fails. The failure adds none on top of it,
  // and after it is dismissed the next failure shows its own.
  ui::AlertView::create("提示", "别的提示", {}, "确定")->show();
  list->beginRefresh();
  landed();
  ASSERT_EQ(harness.alerts().size(), 1u) << "one network alert at a time";
  dismissAlert();
  list->beginRefresh();
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_EQ(titles(*list).size(), 3u);
}

TEST_F(QuestionListTest, RowsMissingKeysShowEmptyTextsAndOtherElementsAreSkipped) {
  auto list = addList(Place::Home, "all");
  // Two of the four elements are objects and become rows: the empty one at index 0 and the one
  // with a title at index 1. The text and the number are passed over without losing the rest of
  // the page.
  Value odd = Value::array({Value::object(), "问题", 7, {{"id", 9}, {"title", "只有标题"}}});
  server.on(kListRoute, FakeReply::json(page(odd)));
  list->getHomeColumnAllData();
  landed();
  ASSERT_EQ(list->questionListArray().size(), 2u);
  // The id came as the number 9 and is held as text.
  EXPECT_EQ(list->questionListArray()[1].questionId, "9");
  EXPECT_TRUE(harness.findShowing("只有标题"));
  EXPECT_TRUE(harness.findShowing("    ")) << "sex, age and time empty between their separators";
}

}  // namespace
}  // namespace questions_test
