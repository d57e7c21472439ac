// The family-doctor screen: its two pages loading together, the page buttons and swipes,
// the order sub-tabs and the type each load asks for, the pages of the pull-ups, the
// footer, the order rows and their icons, the score's stars and rank, the evaluation times,
// replies that come too late, and replies that are not what they should be.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Clinic/ClinicApi.h"
#include "Clinic/FamilyDoctorEvaluateTableViewCell.h"
#include "Clinic/FamilyDoctorEvaluateView.h"
#include "Clinic/FamilyDoctorOrderTableViewCell.h"
#include "Clinic/FamilyDoctorOrderView.h"
#include "Clinic/FamilyDoctorViewController.h"
#include "Clinic/SetFamilyDoctorViewController.h"
#include "ClinicFixture.h"
#include "support/RegionScope.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/ScrollView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

constexpr const char* kOrdersRoute = kFamilyOrdersRoute;
constexpr const char* kCommentsRoute = kFamilyCommentsRoute;

base::Value orderRow(const std::string& name, int category = 1, const std::string& amount = "30") {
  return {{"amount", amount}, {"docname", name}, {"photo", ""}, {"category", category}, {"ordertime", "2025-03-01 10:00"}};
}

// `count` orders named from `prefix`, with `is_more`.
base::Value familyOrders(int count, const base::Value& isMore = 0, const std::string& prefix = "患者") {
  // The list exists even for a count of 0, so a test can ask for no rows and push its own into
  // "list".
  base::Value rows = base::Value::array();
  for (int i = 0; i < count; ++i) rows.push_back(orderRow(prefix + std::to_string(i + 1)));
  return {{"code", 0}, {"msg", "成功"}, {"is_more", isMore}, {"list", rows}};
}

base::Value evaluationRow(const std::string& name, const base::Value& star = "5", const base::Value& date = "0") {
  return {{"g_uname", name}, {"g_cons", "很好"}, {"g_stat", star}, {"g_date", date}};
}

// The score is a base::Value so that tests can send it as a string, a number, null or a list. The
// rank is fixed at "85"; a test that needs another one overwrites it in the result.
base::Value evaluations(int count, const base::Value& isMore = 0, const base::Value& score = "4.5",
                        const std::string& prefix = "评价") {
  base::Value rows = base::Value::array();
  for (int i = 0; i < count; ++i) rows.push_back(evaluationRow(prefix + std::to_string(i + 1)));
  return {{"code", 0}, {"msg", "成功"}, {"is_more", isMore}, {"totalscore", score}, {"rank", "85"}, {"list", rows}};
}

using Stars = std::array<std::string, 5>;

class FamilyDoctorTest : public ClinicScreenTest {
 protected:
  // The evaluation times are printed as calendar dates, which depend on the time zone. Time 0 is
  // 1970年01月01日 in Shanghai, but would still be the last day of 1969 west of Greenwich.
  testing_support::RegionScope region{"Asia/Shanghai"};
  std::shared_ptr<FamilyDoctorViewController> screen;

  // Opening the screen loads both pages, so both routes need a reply before open(). Three rows
  // with is_more 0 leave both footers hidden.
  FamilyDoctorTest() {
    server.on(kOrdersRoute, FakeReply::json(familyOrders(3)));
    server.on(kCommentsRoute, FakeReply::json(evaluations(3)));
  }
  void open() {
    screen = AllocDeallocViewController::create<FamilyDoctorViewController>();
    push(screen);
  }
  std::shared_ptr<FamilyDoctorOrderView> orderPage() { return screen->orderView(); }
  std::shared_ptr<FamilyDoctorEvaluateView> evaluationPage() { return screen->evaluateView(); }

  // The button whose title is `title`.
  std::shared_ptr<ui::Button> button(const std::string& title) {
    // The search by title may end on a label inside the button, so the loop climbs through the
    // superviews to the first Button. It gives null if the title is not found or no button
    // encloses it.
    for (auto view = harness.find(title); view; view = view->superview())
      if (auto found = std::dynamic_pointer_cast<ui::Button>(view)) return found;
    return nullptr;
  }
  void tap(const std::string& title) {
    ASSERT_TRUE(harness.tap(button(title))) << title;
    settle();
  }
  // The order requests since `from`, as "type/page".
  std::vector<std::string> orderRequests(std::size_t from = 0) {
    // Each entry joins the sub-tab's type and the page number, so "-1/2" is the second page of
    // type -1. With `from` left at 0, the load made by opening the screen is the first entry.
    std::vector<std::string> sent;
    const auto requests = server.requestsTo(kOrdersRoute);
    for (std::size_t i = from; i < requests.size(); ++i)
      sent.push_back(requests[i].param("type") + "/" + requests[i].param("page"));
    return sent;
  }
  std::vector<std::string> orderNames() {
    std::vector<std::string> names;
    for (const auto& order : orderPage()->orderArray()) names.push_back(order.orderPayName);
    return names;
  }
  std::vector<std::string> evaluationNames() {
    std::vector<std::string> names;
    for (const auto& evaluation : evaluationPage()->evaluateArray()) names.push_back(evaluation.evaluateName);
    return names;
  }
  // Asks the page for the cell through its data source interface, so a row can be checked whether
  // or not it is on the screen. The result is null if the cell is of another class.
  std::shared_ptr<FamilyDoctorOrderTableViewCell> orderRowAt(int row) {
    auto page = orderPage();
    return std::dynamic_pointer_cast<FamilyDoctorOrderTableViewCell>(
        static_cast<ui::TableViewDataSource&>(*page).cellForRowAtIndexPath(*page->orderTableView(),
                                                                            ui::IndexPath::forRow(row, 0)));
  }
  std::shared_ptr<FamilyDoctorEvaluateTableViewCell> evaluationRowAt(int row) {
    auto page = evaluationPage();
    return std::dynamic_pointer_cast<FamilyDoctorEvaluateTableViewCell>(
        static_cast<ui::TableViewDataSource&>(*page).cellForRowAtIndexPath(*page->evaluteTableView(),
                                                                            ui::IndexPath::forRow(row, 0)));
  }
  // A template so that it takes the stars of the page's score as well as those of a row. The views
  // must number at least five; one without an image gives an empty name, which matches no star
  // picture.
  template <typename Views>
  static Stars pictures(const Views& stars) {
    Stars names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = stars[i]->image() ? stars[i]->image()->name() : "";
    return names;
  }
  // Starts a pull of `strip` and waits until its request has gone out.
  void startAndWaitForRequest(const std::shared_ptr<ui::RefreshView>& strip, const char* route) {
    // The count is taken before the pull, so the wait ends with this pull's own request. Once it
    // is out, a test can give the route a new reply for the next request while this one still
    // waits for its slow answer.
    const auto before = server.requestsTo(route).size();
    strip->beginRefreshing();
    ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(route).size() == before + 1; }));
  }
};

const Stars kNoStars = {"gray_star", "gray_star", "gray_star", "gray_star", "gray_star"};

TEST_F(FamilyDoctorTest, BothPagesLoadAtOnceSideBySide) {
  open();
  EXPECT_EQ(screen->title(), "家庭医生");
  const auto orderRequests = server.requestsTo(kOrdersRoute);
  ASSERT_EQ(orderRequests.size(), 1u);
  EXPECT_EQ(orderRequests[0].method, "GET");
  // The order request names the sub-tab's type, 1 at the start, while the comment request has no
  // type at all. The whole list is compared, so an added field would fail too.
  EXPECT_EQ(orderRequests[0].query, (net::form::Pairs{{"a", "service_list"}, {"id", kPid}, {"sign", sign(kPid)},
                                                      {"pagesize", "10"}, {"page", "1"}, {"type", "1"}}));
  const auto commentRequests = server.requestsTo(kCommentsRoute);
  ASSERT_EQ(commentRequests.size(), 1u);
  EXPECT_EQ(commentRequests[0].method, "GET");
  EXPECT_EQ(commentRequests[0].query, (net::form::Pairs{{"a", "doctor_comment"}, {"id", kPid}, {"sign", sign(kPid)},
                                                        {"pagesize", "10"}, {"page", "1"}}));

  // Two pages of 375 side by side make 750. The evaluation page starts at x 375 and is 12 points
  // taller than the order page: 571 against 559.
  EXPECT_EQ(screen->familyDoctorScrollView()->contentSize().width, 750);
  EXPECT_EQ(orderPage()->frame(), (ui::Rect{0, 0, 375, 667 - 108}));
  EXPECT_EQ(evaluationPage()->frame(), (ui::Rect{375, 0, 375, 667 - 96}));
  EXPECT_EQ(orderNames(), (std::vector<std::string>{"患者1", "患者2", "患者3"}));
  EXPECT_EQ(evaluationNames(), (std::vector<std::string>{"评价1", "评价2", "评价3"}));
  EXPECT_TRUE(button("签约订单")->isSelected());
  EXPECT_FALSE(button("用户评价")->isSelected());
  EXPECT_EQ(button("签约订单")->tag(), 1000);
  EXPECT_EQ(button("用户评价")->tag(), 1001);
  EXPECT_EQ(button("服务中")->tag(), 1000);
  EXPECT_EQ(button("服务中")->backgroundColor(), ui::Color::rgb255(232, 232, 232));
  EXPECT_EQ(button("已服务")->backgroundColor(), ui::Color::whiteColor());

  // Covering the screen with the settings page and coming back must not load again, so the order
  // count still has to be 1 afterwards.
  ASSERT_TRUE(harness.tap(harness.findPicture("familyDoctorSetButton")));
  harness.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<SetFamilyDoctorViewController>(top()));
  navigation->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(server.requestsTo(kOrdersRoute).size(), 1u) << "the screen does not reload as it shows again";
}

// The page buttons and the in-service sub-tab share tag 1000: choosing a page never touches
// the sub-tab, and a swipe marks the button of the page it ends on.
TEST_F(FamilyDoctorTest, PageButtonsAndSwipesSelectEachOther) {
  open();
  auto scroll = screen->familyDoctorScrollView();
  auto familyOrders = button("签约订单");
  auto evaluationsButton = button("用户评价");
  auto inService = button("服务中");
  tap("用户评价");
  EXPECT_EQ(scroll->contentOffset().x, 375);
  EXPECT_TRUE(evaluationsButton->isSelected());
  EXPECT_FALSE(familyOrders->isSelected());
  // The sub-tab shows its choice by its background colour, so isSelected() stays false on it even
  // while it is the one chosen.
  EXPECT_FALSE(inService->isSelected());

  // Dragging right by 300 moves back from the second page to the first. That is less than the page
  // width of 375, yet the scroll view comes to rest on a whole page, at 0 or 375.
  ASSERT_TRUE(scroll->drag({300, 0}));
  EXPECT_EQ(scroll->contentOffset().x, 0);
  EXPECT_TRUE(familyOrders->isSelected());
  EXPECT_FALSE(evaluationsButton->isSelected());

  ASSERT_TRUE(scroll->drag({-300, 0}));
  EXPECT_EQ(scroll->contentOffset().x, 375);
  EXPECT_TRUE(evaluationsButton->isSelected());
  EXPECT_FALSE(familyOrders->isSelected());

  tap("签约订单");
  EXPECT_EQ(scroll->contentOffset().x, 0);
  EXPECT_TRUE(familyOrders->isSelected());
  EXPECT_FALSE(inService->isSelected());
  EXPECT_EQ(inService->backgroundColor(), ui::Color::rgb255(232, 232, 232));
  EXPECT_EQ(server.requestsTo(kOrdersRoute).size(), 1u) << "choosing a page loads nothing";
}

TEST_F(FamilyDoctorTest, EveryLoadAsksForTheTypeOfTheSubTabChosen) {
  // A full page with is_more 1 keeps the footer shown after each load, so that the pull-up in
  // every round has a footer to start from.
  server.on(kOrdersRoute, FakeReply::json(familyOrders(10, 1)));
  open();
  auto table = orderPage()->orderTableView();
  const auto pullDownAndUp = [&] {
    table->refreshHeader()->beginRefreshing();
    settle();
    table->refreshFooter()->beginRefreshing();
    settle();
  };
  pullDownAndUp();
  tap("已服务");
  EXPECT_EQ(orderPage()->index(), "-1");
  EXPECT_EQ(button("已服务")->backgroundColor(), ui::Color::rgb255(232, 232, 232));
  EXPECT_EQ(button("服务中")->backgroundColor(), ui::Color::whiteColor());
  pullDownAndUp();
  tap("服务中");
  EXPECT_EQ(orderPage()->index(), "1");
  EXPECT_EQ(button("服务中")->backgroundColor(), ui::Color::rgb255(232, 232, 232));
  pullDownAndUp();
  // The first three entries are the opening load, the pull-down and the pull-up. Each change of
  // sub-tab then adds its own load of page 1 before the same two pulls, and the page number starts
  // again with it: after "1/2" comes "-1/1", not "-1/3".
  EXPECT_EQ(orderRequests(), (std::vector<std::string>{"1/1", "1/1", "1/2", "-1/1", "-1/1", "-1/2", "1/1", "1/1",
                                                       "1/2"}));
}

// A pull-up asks for the page after the rows held: (rows ÷ 10, whole) + 1.
TEST_F(FamilyDoctorTest, APullUpAsksForThePageAfterTheLastOneTakenWhateverItHeld) {
  // A short first page with more to come is not asked for again, nor a long one skipped over.
  for (const int rows : {10, 7, 25}) {
    SCOPED_TRACE(rows);
    server.on(kOrdersRoute, FakeReply::json(familyOrders(rows, 1)));
    server.on(kCommentsRoute, FakeReply::json(evaluations(rows, 1)));
    open();
    // Page 2 is right for 10, 7 and 25 rows alike, because one page has been taken whatever its
    // length. Working from the rows held would ask for page 1 again after 7 rows and skip to page
    // 3 after 25.
    const std::string page = "2";
    // The new replies are set after open(), so that the first page keeps its own row count and
    // these two rows answer the pull-up.
    server.on(kOrdersRoute, FakeReply::json(familyOrders(2, 0, "下页")));
    server.on(kCommentsRoute, FakeReply::json(evaluations(2, 0, "4.5", "下页")));
    for (const auto& table : {orderPage()->orderTableView(), evaluationPage()->evaluteTableView()})
      table->refreshFooter()->beginRefreshing();
    settle();
    EXPECT_EQ(server.requestsTo(kOrdersRoute).back().param("page"), page);
    EXPECT_EQ(server.requestsTo(kCommentsRoute).back().param("page"), page);
    // The new rows are added to those held, so 25 become 27, and the last evaluation is the second
    // one of the new page.
    EXPECT_EQ(orderPage()->orderArray().size(), static_cast<std::size_t>(rows + 2));
    EXPECT_EQ(evaluationPage()->evaluateArray().back().evaluateName, "下页2");
    for (const auto& table : {orderPage()->orderTableView(), evaluationPage()->evaluteTableView()}) {
      EXPECT_FALSE(table->refreshFooter()->isRefreshing());
      EXPECT_TRUE(table->refreshFooter()->isHidden()) << "the last page says no more follow";
    }
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

TEST_F(FamilyDoctorTest, TheFooterShowsOnlyWhileIsMoreIsOne) {
  // Only the value 1 shows the footer, as a number or as a string. Another number, null and an
  // empty string all hide it.
  const struct {
    base::Value isMore;
    bool shown;
  } cases[] = {{0, false}, {1, true}, {"1", true}, {2, false}, {nullptr, false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isMore.dump());
    server.on(kOrdersRoute, FakeReply::json(familyOrders(3, c.isMore)));
    server.on(kCommentsRoute, FakeReply::json(evaluations(3, c.isMore)));
    open();
    EXPECT_EQ(!orderPage()->orderTableView()->refreshFooter()->isHidden(), c.shown);
    EXPECT_EQ(!evaluationPage()->evaluteTableView()->refreshFooter()->isHidden(), c.shown);
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

TEST_F(FamilyDoctorTest, OrderRowsShowNamePaymentTimeAndTheIconOfTheirKind) {
  // is_more is 1 so that the footer is there for the pull-up in the second half of the test.
  base::Value reply = familyOrders(0, 1);
  const struct {
    int category;
    const char* icon;
  } kinds[] = {{1, "familyDoctorWeek"},
               {2, "familyDoctorMonth"},
               {3, "familyDoctorFree"},
               {4, "familyDoctorCharge"},
               {7, "familyDoctorOnce"}};
  for (const auto& kind : kinds) reply["list"].push_back(orderRow("王" + std::to_string(kind.category), kind.category));
  // The first row's category is turned into a string, and it must still get the week icon.
  reply["list"][0]["category"] = "1";
  server.on(kOrdersRoute, FakeReply::json(reply));
  open();
  ASSERT_EQ(orderPage()->orderArray().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kinds[i].category);
    auto row = orderRowAt(i);
    EXPECT_EQ(row->nameLabel()->text(), "王" + std::to_string(kinds[i].category));
    EXPECT_EQ(row->payLabel()->text(), "实付金额: 30元");
    EXPECT_EQ(row->typeLabel()->text(), "2025-03-01 10:00");
    EXPECT_EQ(row->avatarImageView()->image()->name(), kinds[i].icon);
    EXPECT_TRUE(row->phonoButton()->isHidden());
  }
  EXPECT_EQ(orderPage()->heightForRowAtIndexPath(*orderPage()->orderTableView(), ui::IndexPath::forRow(0, 0)), 70);
  // The rows above were built by asking the data source; this checks that the payment text has
  // also reached the screen.
  EXPECT_TRUE(harness.find("实付金额: 30元"));

  base::Value next = familyOrders(0);
  next["list"].push_back(orderRow("赵七", 7, "20"));
  server.on(kOrdersRoute, FakeReply::json(next));
  orderPage()->orderTableView()->refreshFooter()->beginRefreshing();
  settle();
  // Five rows were held, so the pulled-up one is at index 5. Its amount of 20 sets it apart from
  // the earlier rows, which all show 30.
  auto appended = orderRowAt(5);
  EXPECT_EQ(appended->avatarImageView()->image()->name(), "familyDoctorOnce") << "a pulled-up row has the same icon";
  EXPECT_EQ(appended->payLabel()->text(), "实付金额: 20元");
}

TEST_F(FamilyDoctorTest, TheScoreShowsItsStarsAndTheRankItsShare) {
  // The label shows the score as it came, and null as an empty text. The whole stars follow the
  // leading digit, up to five: "4.5" gives four and a half, "10" gives one and "9.9" all five.
  // "3.0" adds no half star, and a score that does not begin with a digit lights none, even if
  // ".5" follows.
  const struct {
    base::Value score;
    const char* text;
    Stars stars;
  } cases[] = {
      {"3.0", "3.0", {"yellow_star", "yellow_star", "yellow_star", "gray_star", "gray_star"}},
      {"0", "0", kNoStars},
      {"4.5", "4.5", {"yellow_star", "yellow_star", "yellow_star", "yellow_star", "yellow_gray_star"}},
      {4.5, "4.5", {"yellow_star", "yellow_star", "yellow_star", "yellow_star", "yellow_gray_star"}},
      {"5", "5", {"yellow_star", "yellow_star", "yellow_star", "yellow_star", "yellow_star"}},
      {"2.5", "2.5", {"yellow_star", "yellow_star", "yellow_gray_star", "gray_star", "gray_star"}},
      {"", "", kNoStars},
      {nullptr, "", kNoStars},
      {"五", "五", kNoStars},
      {"五.五", "五.五", kNoStars},
      {"10", "10", {"yellow_star", "gray_star", "gray_star", "gray_star", "gray_star"}},
      {"9.9", "9.9", {"yellow_star", "yellow_star", "yellow_star", "yellow_star", "yellow_star"}},
      {"😀.5", "😀.5", kNoStars},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score.dump());
    server.on(kCommentsRoute, FakeReply::json(evaluations(1, 0, c.score)));
    open();
    EXPECT_EQ(evaluationPage()->starLabel()->text(), c.text);
    EXPECT_EQ(pictures(evaluationPage()->stars()), c.stars);
    EXPECT_EQ(evaluationPage()->rankLabel()->text(), "打败85%医生");
    // Each case needs a new screen, because the stars are set by the load that opens it and a
    // later pull-down leaves them as they are.
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

TEST_F(FamilyDoctorTest, APullDownSetsTheScoreTextsButNotTheStars) {
  server.on(kCommentsRoute, FakeReply::json(evaluations(1, 0, "4.5")));
  open();
  // The second reply differs in score and rank, so the labels show which reply they hold. The four
  // and a half stars expected below are still those of the first score, not two for the new "2".
  base::Value reply = evaluations(1, 0, "2");
  reply["rank"] = "60";
  server.on(kCommentsRoute, FakeReply::json(reply));
  evaluationPage()->evaluteTableView()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_EQ(evaluationPage()->starLabel()->text(), "2");
  EXPECT_EQ(evaluationPage()->rankLabel()->text(), "打败60%医生");
  EXPECT_EQ(pictures(evaluationPage()->stars()),
            (Stars{"yellow_star", "yellow_star", "yellow_star", "yellow_star", "yellow_gray_star"}));
  EXPECT_FALSE(evaluationPage()->evaluteTableView()->refreshHeader()->isRefreshing());
}

TEST_F(FamilyDoctorTest, EvaluationRowsShowTheirStarsAndHowLongAgoTheyWereWritten) {
  // The date is a count of whole seconds, sent here as a string. A negative argument gives a time
  // still to come, which the screen shows as "刚刚".
  const auto before = [](double seconds) { return std::to_string(static_cast<long long>(kNow - seconds)); };
  // Under 3600 seconds the text is "刚刚", and from there on it counts whole hours: 24 hours less
  // one second is 86399, which gives 23. Three days back prints the date instead. A number works
  // like a string, and a text that is no number reads as time 0.
  const struct {
    base::Value date;
    const char* time;
  } cases[] = {
      {before(30 * 60), "刚刚"},
      {before(3600 - 1), "刚刚"},
      {before(3600), "1小时前"},
      {before(5 * 3600), "5小时前"},
      {before(24 * 3600 - 1), "23小时前"},
      {before(3 * 24 * 3600), "2025年03月11日"},
      {before(-2 * 3600), "刚刚"},
      {static_cast<long long>(kNow) - 5 * 3600, "5小时前"},
      {"x", "1970年01月01日"},
      {"", "1970年01月01日"},
      // Beyond an int: no time, as a missing one.
      {"99999999999", "1970年01月01日"},
  };
  base::Value reply = evaluations(0);
  for (const auto& c : cases) reply["list"].push_back(evaluationRow("王", "3.5", c.date));
  server.on(kCommentsRoute, FakeReply::json(reply));
  open();
  // No row may be left out here, since the loop below pairs row i with case i.
  ASSERT_EQ(evaluationPage()->evaluateArray().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].date.dump());
    auto row = evaluationRowAt(static_cast<int>(i));
    EXPECT_EQ(row->timeLabel()->text(), cases[i].time);
    EXPECT_EQ(row->starLabel()->text(), "3.5");
    EXPECT_EQ(row->nameLabel()->text(), "王");
    EXPECT_EQ(row->contentLabel()->text(), "很好");
    EXPECT_EQ(pictures(row->stars()),
              (Stars{"yellow_star", "yellow_star", "yellow_star", "yellow_gray_star", "gray_star"}));
    // The stars are tagged 100 to 104 from left to right.
    for (int star = 0; star < 5; ++star) EXPECT_EQ(row->stars()[static_cast<std::size_t>(star)]->tag(), 100 + star);
  }
  EXPECT_EQ(evaluationPage()->heightForRowAtIndexPath(*evaluationPage()->evaluteTableView(),
                                                      ui::IndexPath::forRow(0, 0)),
            70);
}

// The sub-tab changed while a pull-down of the other type was on its way: that reply, come
// last, does not put in-service orders under "已服务"; its header still stops.
TEST_F(FamilyDoctorTest, AReplyForASubTabNoLongerChosenIsDropped) {
  open();
  auto table = orderPage()->orderTableView();
  auto slow = FakeReply::json(familyOrders(2, 1, "服务中"));
  slow.delay = 0.5;
  // The slow reply must be in place before the pull-down and replaced only after its request has
  // gone out. The request for type 1 then gets the late answer, and the one made by the sub-tab
  // the quick answer.
  server.on(kOrdersRoute, slow);
  startAndWaitForRequest(table->refreshHeader(), kOrdersRoute);
  server.on(kOrdersRoute, FakeReply::json(familyOrders(1, 0, "已服务")));
  tap("已服务");
  // Waits until no request is running, so that the late reply has really arrived; checked sooner,
  // the list would look right even if that reply were about to replace it.
  ASSERT_TRUE(harness.runUntil([&] { return net::HttpClient::shared().runningCount() == 0; }));
  settle();
  EXPECT_EQ(orderNames(), (std::vector<std::string>{"已服务1"}));
  // The dropped reply says is_more 1 and the kept one 0, so a footer showing here would mean that
  // the late reply had still been used in part.
  EXPECT_TRUE(table->refreshFooter()->isHidden()) << "the footer follows the reply kept";
  EXPECT_FALSE(table->refreshHeader()->isRefreshing());
  EXPECT_EQ(orderRequests(), (std::vector<std::string>{"1/1", "1/1", "-1/1"}));
}

TEST_F(FamilyDoctorTest, APullUpAnsweredAfterAPullDownIsDroppedOnBothPages) {
  server.on(kOrdersRoute, FakeReply::json(familyOrders(10, 1)));
  server.on(kCommentsRoute, FakeReply::json(evaluations(10, 1)));
  open();
  // The old pages hold ten rows and the new ones four. If the late pull-up were still added after
  // the pull-down, the lists would end with 14 rows.
  auto slowOrders = FakeReply::json(familyOrders(10, 1, "旧"));
  slowOrders.delay = 0.5;
  auto slowComments = FakeReply::json(evaluations(10, 1, "4.5", "旧"));
  slowComments.delay = 0.5;
  server.on(kOrdersRoute, slowOrders);
  server.on(kCommentsRoute, slowComments);
  // The pull-ups must be under way before the pull-downs start, so that the newer request
  // overtakes the older one on both pages.
  startAndWaitForRequest(orderPage()->orderTableView()->refreshFooter(), kOrdersRoute);
  startAndWaitForRequest(evaluationPage()->evaluteTableView()->refreshFooter(), kCommentsRoute);
  server.on(kOrdersRoute, FakeReply::json(familyOrders(4, 1, "新")));
  server.on(kCommentsRoute, FakeReply::json(evaluations(4, 1, "4.5", "新")));
  orderPage()->orderTableView()->refreshHeader()->beginRefreshing();
  evaluationPage()->evaluteTableView()->refreshHeader()->beginRefreshing();
  ASSERT_TRUE(harness.runUntil([&] { return net::HttpClient::shared().runningCount() == 0; }));
  settle();
  EXPECT_EQ(orderNames(), (std::vector<std::string>{"新1", "新2", "新3", "新4"}));
  EXPECT_EQ(evaluationNames(), (std::vector<std::string>{"新1", "新2", "新3", "新4"}));
  // The pull-up's reply is dropped, but its footer still has to stop; otherwise it would go on
  // turning with no request behind it.
  for (const auto& table : {orderPage()->orderTableView(), evaluationPage()->evaluteTableView()}) {
    EXPECT_FALSE(table->refreshFooter()->isRefreshing());
    EXPECT_FALSE(table->refreshHeader()->isRefreshing());
  }
}

TEST_F(FamilyDoctorTest, ARefusalOrAFailureKeepsTheRowsAndStopsThePull) {
  // A refusal with words shows them, and one without words stays silent. HTTP 500 is reported as a
  // network failure.
  const struct {
    FakeReply reply;
    std::string alert;
  } cases[] = {
      {FakeReply::json({{"code", 3}, {"msg", "暂无权限"}}), "提示 | 暂无权限"},
      {FakeReply::json({{"code", 3}}), ""},
      {FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.body);
    server.on(kOrdersRoute, FakeReply::json(familyOrders(10, 1)));
    server.on(kCommentsRoute, FakeReply::json(evaluations(10, 1)));
    open();
    server.on(kOrdersRoute, c.reply);
    server.on(kCommentsRoute, c.reply);
    // The strips are held as their common base, so headers and footers go through one loop. Each
    // is pulled alone and settled before the next, which ties an alert to the strip that caused
    // it.
    for (const auto& strip : std::vector<std::shared_ptr<ui::RefreshView>>{
             orderPage()->orderTableView()->refreshHeader(), orderPage()->orderTableView()->refreshFooter(),
             evaluationPage()->evaluteTableView()->refreshHeader(),
             evaluationPage()->evaluteTableView()->refreshFooter()}) {
      strip->beginRefreshing();
      settle();
      EXPECT_FALSE(strip->isRefreshing());
      EXPECT_EQ(takeAlert(), c.alert);
    }
    // A failed pull-down must not clear the list, nor a failed pull-up add to it, so both still
    // hold the ten rows of the opening load. The score text has to survive as well.
    EXPECT_EQ(orderPage()->orderArray().size(), 10u);
    EXPECT_EQ(evaluationPage()->evaluateArray().size(), 10u);
    EXPECT_EQ(evaluationPage()->starLabel()->text(), "4.5");
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

// Rows that are no objects are left out, a "list" that is no list is empty, and no reply
// field of the wrong kind stops the screen.
TEST_F(FamilyDoctorTest, RepliesOfTheWrongShapeAreReadWithoutHarm) {
  base::Value orderReply = familyOrders(0, "x");
  // The object at index 4 is the one entry that can become a row. The number, the text, the null
  // and the empty list before it are skipped, so it ends up as row 0.
  orderReply["list"] = {1, "x", nullptr, base::Value::array(), orderRow("王五")};
  // A category that cannot be read as a number falls back to the same icon as category 7, and a
  // fractional amount sent as a number is printed as 30.5.
  orderReply["list"][4]["category"] = "七";
  orderReply["list"][4]["amount"] = 30.5;
  // A list in place of the score is shown as its text, "[]". That does not begin with a digit, so
  // no star is lit.
  base::Value commentReply = evaluations(0, 0, base::Value::array());
  commentReply["list"] = {{{"g_stat", 4.5}, {"g_date", "x"}}, "row"};
  // A null rank reads as an empty text, which leaves the words around it with nothing between
  // them.
  commentReply["rank"] = nullptr;
  server.on(kOrdersRoute, FakeReply::json(orderReply));
  server.on(kCommentsRoute, FakeReply::json(commentReply));
  open();
  ASSERT_EQ(orderNames(), (std::vector<std::string>{"王五"}));
  EXPECT_EQ(orderRowAt(0)->avatarImageView()->image()->name(), "familyDoctorOnce");
  EXPECT_EQ(orderRowAt(0)->payLabel()->text(), "实付金额: 30.5元");
  ASSERT_EQ(evaluationPage()->evaluateArray().size(), 1u);
  EXPECT_EQ(evaluationRowAt(0)->starLabel()->text(), "4.5");
  EXPECT_EQ(evaluationRowAt(0)->timeLabel()->text(), "1970年01月01日");
  EXPECT_EQ(evaluationPage()->starLabel()->text(), "[]");
  EXPECT_EQ(pictures(evaluationPage()->stars()), kNoStars);
  EXPECT_EQ(evaluationPage()->rankLabel()->text(), "打败%医生");

  base::Value bare = {{"code", 0}, {"list", base::Value::array()}};
  // An object without any known field is still a row, with an empty name, unlike the entries above
  // that are no objects. The reply also lacks "msg" and "is_more", and neither is needed.
  bare["list"].push_back({{"x", 1}});
  server.on(kOrdersRoute, FakeReply::json(bare));
  orderPage()->orderTableView()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_EQ(orderNames(), (std::vector<std::string>{""}));
  // A "list" that is a text counts as an empty list in an accepted reply, so the row held is
  // cleared. This differs from a refusal, which keeps the rows.
  server.on(kOrdersRoute, FakeReply::json({{"code", 0}, {"list", "none"}}));
  orderPage()->orderTableView()->refreshHeader()->beginRefreshing();
  settle();
  EXPECT_TRUE(orderNames().empty());
  // None of these replies was a refusal or a failure, so no alert may have appeared.
  EXPECT_EQ(takeAlert(), "");
}

}  // namespace
}  // namespace clinic_test
