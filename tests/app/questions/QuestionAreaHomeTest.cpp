// The question area's home: the columns from the server's menu, the column it starts on,
// the pages, changing columns by tap and by swipe, the column badges and the count of
// rejected replies, and the drawer with its entries.

#include <memory>
#include <string>
#include <vector>

#include "Questions/BadgeView.h"
#include "Questions/FindViewController.h"
#include "Questions/MyReplyListViewController.h"
#include "Questions/PhoneReplyView.h"
#include "Questions/QuestionAreaExpertsReplyViewController.h"
#include "Questions/QuestionAreaSecondViewController.h"
#include "Questions/QuestionAreaTableView.h"
#include "Questions/QuestionAreaViewController.h"
#include "Questions/QuestionSelectDepartmentViewController.h"
#include "QuestionsFixture.h"
#include "services/Analytics.h"
#include "ui/Automation.h"
#include "ui/BadgeBarButtonItem.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// One menu entry as the server sends it. The name becomes the column button's title, the url is
// the code that goes out as "act" in the list request, and num is the count a badge may show.
struct Column {
  std::string name;
  std::string url;
  int num = 0;
};

// The order carries meaning: in a menu of four the second entry becomes the phone page, and the
// third and fourth have the badges tagged 310 and 410. Tests that need other counts change a copy.
const std::vector<Column> kFourColumns = {
    {"全部问题", "all", 12}, {"电话回复", "mobileDetail", 1}, {"对我提问", "asktome", 2}, {"对我追问", "zhuiwen", 1}};

// Builds an accepted menu reply. The parameters first and backNum are Values rather than ints so
// that a case can also send a number as text, such as "2".
Value areaMenu(const std::vector<Column>& columns, Value first = 0, Value backNum = 0) {
  Value list = Value::array();
  for (const auto& c : columns) list.push_back({{"name", c.name}, {"url", c.url}, {"num", c.num}});
  return accepted({{"menu", list}, {"first", std::move(first)}, {"backNum", std::move(backNum)}});
}

// Five columns of lists, named A to E.
std::vector<Column> fiveColumns() { return {{"A栏", "a"}, {"B栏", "b"}, {"C栏", "c"}, {"D栏", "d"}, {"E栏", "e"}}; }

// Serves a menu of the test's choosing and opens the home on it. A test may open several times:
// home then points to the newest page and the helpers read that one, while the server's request
// log runs on from page to page.
class QuestionAreaHomeTest : public QuestionsTest {
 protected:
  std::shared_ptr<QuestionAreaViewController> home;

  // The start column asks for its list once the menu has landed, so an empty list reply has to be
  // in place before a test opens the page.
  void SetUp() override {
    signIn();
    server.on(kListRoute, FakeReply::json(accepted({{"data", Value::array()}, {"more", 0}})));
  }

  // The reply and the push type are set before the push, because showing the page starts the menu
  // request and the start column depends on both. A failed ASSERT in here leaves just this helper,
  // and the test goes on to its own checks.
  void open(const Value& menuReply, int pushType = 0) {
    server.on(kMenuRoute, FakeReply::json(menuReply));
    home = AllocDeallocViewController::create<QuestionAreaViewController>();
    home->setPushType(pushType);
    push(home);
    ASSERT_TRUE(waitForRequests(kMenuRoute, 1));
    landed();
    finishAnimations();
  }
  // Waits for the replies and then runs what they queued on the main loop, so that the checks that
  // follow see the updated views.
  void landed() {
    ASSERT_TRUE(waitForReplies());
    base::RunLoop::main().runPending();
  }

  // Column buttons are tagged 100 plus their index, so the third column is 102. The result is null
  // when no button has the tag, which is how the tests see that a column was not built.
  std::shared_ptr<ui::Button> columnButton(int index) const {
    return std::dynamic_pointer_cast<ui::Button>(home->view()->viewWithTag(100 + index));
  }
  // The indexes of the selected column buttons.
  std::vector<int> selected() const {
    // Collects the indexes instead of stopping at the first, so that two buttons selected at once
    // fail the comparison with a single index. It looks at tags 100 to 109.
    std::vector<int> indexes;
    for (int i = 0; i < 10; ++i)
      if (auto button = columnButton(i); button && button->isSelected()) indexes.push_back(i);
    return indexes;
  }
  // Takes the full tag, not a column index: 310 belongs to the third column and 410 to the fourth.
  std::shared_ptr<BadgeView> badge(int tag) const {
    return std::dynamic_pointer_cast<BadgeView>(home->view()->viewWithTag(tag));
  }
  // Recognises the pages by paging being enabled, which keeps other scroll views on the screen
  // out. The result is null when nothing pages.
  std::shared_ptr<ui::ScrollView> pages() const {
    for (const auto& view : allIn<ui::ScrollView>(home->view()))
      if (view->isPagingEnabled()) return view;
    return nullptr;
  }
  // The codes stand in the order of the server's request log, so back() is the column loaded last.
  std::vector<std::string> actsAsked() const {
    std::vector<std::string> acts;
    for (const auto& request : server.requestsTo(kListRoute)) acts.push_back(request.param("act"));
    return acts;
  }
  // The count of rejected replies on the drawer's "我的回复".
  std::shared_ptr<ui::Label> myReplyCount() const {
    // The entry is tagged 600 and holds its own title label beside the count, so the title has to
    // be skipped to reach the number.
    auto entry = std::dynamic_pointer_cast<ui::Button>(home->view()->viewWithTag(600));
    for (const auto& label : allIn<ui::Label>(entry))
      if (label != entry->titleLabel()) return label;
    return nullptr;
  }
  std::shared_ptr<ui::BadgeBarButtonItem> rightItem() const {
    return std::dynamic_pointer_cast<ui::BadgeBarButtonItem>(home->navigationItem()->rightBarButtonItem());
  }
  // The slide has to end before the entries can be looked up or tapped at their final place.
  void openDrawer() {
    ASSERT_TRUE(harness.tap(harness.findPicture("questionAreaHomeRightBg"))) << harness.lastError();
    finishAnimations();
  }
};

TEST_F(QuestionAreaHomeTest, TheMenuIsAskedForWithTheDoctorsSign) {
  open(areaMenu(kFourColumns));
  auto request = server.requestsTo(kMenuRoute).front();
  EXPECT_EQ(request.method, "GET");
  // Comparing the whole vector fixes the order of the parameters and also fails on an extra one.
  EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "sign"}));
  EXPECT_EQ(request.param("userid"), kPid);
  EXPECT_EQ(request.param("sign"), sign({kPid}));
  EXPECT_EQ(home->title(), "问题广场");
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(columnButton(i)->currentTitle(), kFourColumns[static_cast<std::size_t>(i)].name);
}

// A column's code goes back in its list request and that request's sign: control characters
// in the server's menu (a NUL among them) are dropped from the code and the title.
TEST_F(QuestionAreaHomeTest, ControlCharactersOfTheMenuNeverReachARequest) {
  struct Case {
    std::string name, url;
    const char* shown;
    const char* act;
  };
  // The first url is built with its length, 4, because converting the bare literal would stop at
  // the NUL and leave "al" with nothing to drop. Once cleaned, the codes must read "all" and
  // "newq".
  for (const auto& c : {Case{"全部\a问题", std::string("al\0l", 4), "全部问题", "all"},
                        Case{"\x7f新\n问题", "new\r\x01q", "新问题", "newq"}}) {
    SCOPED_TRACE(c.act);
    // The log still holds the requests of the previous case. Without this count a page that sent
    // nothing would be judged by the older request.
    const auto before = server.requestsTo(kListRoute).size();
    open(areaMenu({{c.name, c.url}}));
    EXPECT_EQ(columnButton(0)->currentTitle(), c.shown);
    const auto lists = server.requestsTo(kListRoute);
    ASSERT_GT(lists.size(), before);
    EXPECT_EQ(lists.back().param("act"), c.act);
    // The expected sign is taken over the cleaned code, so the page must clean before it signs as
    // well as before it sends.
    EXPECT_EQ(lists.back().param("sign"), sign({kPid, c.act}));
  }
}

TEST_F(QuestionAreaHomeTest, TheStartColumnFollowsTheStartModeAndFallsBackToFirstWithinTheMenu) {
  const auto three = std::vector<Column>{{"A栏", "a"}, {"B栏", "b"}, {"C栏", "c"}};
  const auto one = std::vector<Column>{{"A栏", "a"}};
  // Push type 0 starts at the server's first, 1 at the last column but one and 2 at the last: with
  // four columns that is index 2 and 3. The result is held within the menu, so with three columns
  // 9 becomes 2 and -3 becomes 0, and a single column gives 0 for both other types. The text "2"
  // counts as the number 2.
  const struct {
    int pushType;
    std::vector<Column> columns;
    Value first;
    int start;
  } cases[] = {
      {0, three, 1, 1}, {1, three, 0, 1},  {2, three, 0, 2}, {1, kFourColumns, 0, 2}, {2, kFourColumns, 0, 3},
      {0, three, 9, 2}, {0, three, -3, 0}, {1, one, 0, 0},   {2, one, 4, 0},          {0, three, "2", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pushType) + " " + std::to_string(c.columns.size()) + " " + c.first.dump());
    const auto asked = server.requestsTo(kListRoute).size();
    open(areaMenu(c.columns, c.first), c.pushType);
    EXPECT_EQ(selected(), std::vector<int>{c.start});
    EXPECT_EQ(home->indexName(), c.columns[static_cast<std::size_t>(c.start)].url);
    // A page is 375 wide, so start column 2 must show at offset 750, not just have its button
    // selected.
    EXPECT_DOUBLE_EQ(pages()->contentOffset().x, 375.0 * c.start);
    ASSERT_EQ(server.requestsTo(kListRoute).size(), asked + 1) << "only the start column loads";
    EXPECT_EQ(server.requestsTo(kListRoute).back().param("act"), c.columns[static_cast<std::size_t>(c.start)].url);
  }

  // Push type 1 counts back from the end of the menu, which makes an empty menu an edge case of
  // its own.
  open(areaMenu({}), 1);
  EXPECT_FALSE(columnButton(0));
  EXPECT_TRUE(allIn<QuestionAreaTableView>(home->view()).empty()) << "an empty menu builds nothing";
}

TEST_F(QuestionAreaHomeTest, FourColumnsShowThePhoneColumnSecondAndOtherMenusListsOnly) {
  open(areaMenu(kFourColumns));
  auto phone = allIn<PhoneReplyView>(home->view());
  ASSERT_EQ(phone.size(), 1u);
  // The x of 375 is one page width, which puts the phone page at index 1. The other three columns
  // are the three lists counted next.
  EXPECT_EQ(phone[0]->frame(), (ui::Rect{375, 0, 375, 557}));
  EXPECT_EQ(allIn<QuestionAreaTableView>(home->view()).size(), 3u);

  // The second entry gets the phone column's name and code here too, yet it must become a plain
  // list. It is the count of four that brings the phone page, not the code.
  for (std::size_t n : {3u, 5u}) {
    auto columns = fiveColumns();
    columns.resize(n);
    columns[1] = {"电话回复", "mobileDetail"};
    open(areaMenu(columns));
    EXPECT_TRUE(allIn<PhoneReplyView>(home->view()).empty()) << n;
    EXPECT_EQ(allIn<QuestionAreaTableView>(home->view()).size(), n);
  }
}

// One button and one list per column: a bar keeps a bar's worth of the server's columns.
TEST_F(QuestionAreaHomeTest, TheBarKeepsTwentyColumnsAndIgnoresTheRest) {
  // The sizes are the limit itself, one past it and far past it. Indexes start at 0, so button 19
  // is the twentieth and button 20 must be missing.
  for (std::size_t n : {20u, 21u, 100'000u}) {
    SCOPED_TRACE(n);
    std::vector<Column> columns;
    for (std::size_t i = 0; i < n; ++i) columns.push_back({"栏" + std::to_string(i), "c" + std::to_string(i)});
    open(areaMenu(columns));
    EXPECT_TRUE(columnButton(19));
    EXPECT_FALSE(columnButton(20));
    EXPECT_EQ(allIn<QuestionAreaTableView>(home->view()).size(), 20u);
  }
}

TEST_F(QuestionAreaHomeTest, TappingOrSwipingToAnyColumnSelectsItAndRefreshesItsList) {
  open(areaMenu(fiveColumns()));
  ASSERT_EQ(actsAsked(), std::vector<std::string>{"a"});
  // E is index 4, so the pages must move to 4 times 375, which is 1500.
  ASSERT_TRUE(harness.tap("E栏")) << harness.lastError();
  ASSERT_TRUE(waitForRequests(kListRoute, 2));
  landed();
  EXPECT_EQ(selected(), std::vector<int>{4});
  EXPECT_EQ(home->indexName(), "e");
  EXPECT_DOUBLE_EQ(pages()->contentOffset().x, 1500);
  EXPECT_EQ(actsAsked().back(), "e");
  // The move to the last page has to end before the swipe, which starts from there.
  finishAnimations();

  // Turns the pages themselves instead of tapping a button, so the selection and the list request
  // must follow from the page reached, index 2.
  ASSERT_TRUE(ui::automation::page(2));
  ASSERT_TRUE(waitForRequests(kListRoute, 3));
  landed();
  EXPECT_EQ(selected(), std::vector<int>{2});
  EXPECT_EQ(home->indexName(), "c");
  EXPECT_EQ(actsAsked().back(), "c");
}

TEST_F(QuestionAreaHomeTest, ColumnBadgesCountTheirColumnsUnlessTheQuestionAreaIsOff) {
  auto columns = kFourColumns;
  columns[2].num = 12;
  columns[3].num = 0;
  open(areaMenu(columns));
  ASSERT_TRUE(badge(310));
  EXPECT_FALSE(badge(310)->isHidden());
  EXPECT_EQ(badge(310)->badgeLabel()->text(), "12");
  EXPECT_EQ(badge(310)->badgeLabel()->font().pointSize, 14) << "two digits from system 9 on";
  // Four columns share 375, which gives 93.75 each. The third ends at 281.25, and a badge 20 wide
  // that ends there starts at 261.25.
  EXPECT_EQ(badge(310)->frame(), (ui::Rect{261.25, 0, 20, 20}));
  EXPECT_TRUE(badge(410)->isHidden());

  // The version is set before the page is opened again, so that the new badge is made under it.
  // The reset below keeps the rest of the test on the usual version.
  ui::Device::current().setSystemVersion("8.4");
  open(areaMenu(columns));
  EXPECT_EQ(badge(310)->badgeLabel()->font().pointSize, 10);
  ui::Device::current().reset();

  switchQuestionAreaOff();
  // Both columns now have a count above zero, 12 and 4, so a hidden badge can come only from the
  // switch.
  columns[3].num = 4;
  open(areaMenu(columns));
  EXPECT_TRUE(badge(310)->isHidden());
  EXPECT_TRUE(badge(410)->isHidden());
  base::NotificationCenter::defaultCenter().post("setBadegeView");
  landed();
  EXPECT_TRUE(badge(310)->isHidden()) << "a re-read keeps them hidden";
  EXPECT_TRUE(badge(410)->isHidden());
}

TEST_F(QuestionAreaHomeTest, ListCountsAndReReadsMoveTheBadges) {
  open(areaMenu(kFourColumns));
  auto& center = base::NotificationCenter::defaultCenter();
  // The notification names a column by its code and carries the number as text. The badge moves
  // without a new menu request.
  center.post("reloadBadgeView", nullptr, {{"columnName", "asktome"}, {"number", "0"}});
  EXPECT_TRUE(badge(310)->isHidden());
  center.post("reloadBadgeView", nullptr, {{"columnName", "zhuiwen"}, {"number", "7"}});
  EXPECT_FALSE(badge(410)->isHidden());
  EXPECT_EQ(badge(410)->badgeLabel()->text(), "7");
  center.post("reloadBadgeView", nullptr, {{"columnName", "all"}, {"number", "0"}});
  EXPECT_FALSE(badge(410)->isHidden()) << "another column moves no badge";

  auto columns = kFourColumns;
  columns[2].num = 5;
  columns[3].num = 0;
  // The new menu is in place before the notification is posted, since the notification makes the
  // page ask again. The count of 2 below includes the request from opening.
  server.on(kMenuRoute, FakeReply::json(areaMenu(columns)));
  center.post("setBadegeView");
  ASSERT_TRUE(waitForRequests(kMenuRoute, 2));
  landed();
  EXPECT_EQ(badge(310)->badgeLabel()->text(), "5");
  EXPECT_FALSE(badge(310)->isHidden());
  EXPECT_TRUE(badge(410)->isHidden());
  EXPECT_EQ(allIn<QuestionAreaTableView>(home->view()).size(), 3u) << "the columns are not built again";
}

TEST_F(QuestionAreaHomeTest, RejectedRepliesAreCountedOnTheDrawerAndTheBarButtonShowsNoBadge) {
  // A count of zero hides the label, 99 is still written out, and 150 is past that limit and reads
  // "99+".
  const struct {
    int backNum;
    const char* text;  // nullptr: hidden
    double font;
  } cases[] = {{0, nullptr, 0}, {5, "5", 13}, {9, "9", 8}, {42, "42", 10}, {99, "99", 8}, {150, "99+", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.backNum);
    open(areaMenu(kFourColumns, 0, c.backNum));
    auto count = myReplyCount();
    ASSERT_TRUE(count);
    EXPECT_EQ(count->isHidden(), c.text == nullptr);
    if (c.text) {
      EXPECT_EQ(count->text(), c.text);
      EXPECT_EQ(count->font().pointSize, c.font);
      EXPECT_EQ(count->cornerRadius(), 10);
    }
    EXPECT_FALSE(rightItem()->isBadgeShown()) << "the bar button's badge shows neither \"\" nor \"0\"";
    EXPECT_EQ(rightItem()->badgeValue(), c.backNum ? "0" : "");
  }

  // The page still open shows "99+" from the last case, so reading "3" proves that the call
  // fetched the menu again.
  server.on(kMenuRoute, FakeReply::json(areaMenu(kFourColumns, 0, 3)));
  home->reloadMyReplyBadge();
  landed();
  EXPECT_EQ(myReplyCount()->text(), "3");
}

TEST_F(QuestionAreaHomeTest, TheDrawerOpensTheDoctorsRepliesDiscoveryDepartmentsAndSettings) {
  // An empty event means that the entry must leave the analytics log as it was.
  const struct {
    const char* entry;
    std::function<bool(const std::shared_ptr<ui::ViewController>&)> opened;
    const char* event;
  } cases[] = {
      {"我的回复", [](auto& s) { return std::dynamic_pointer_cast<MyReplyListViewController>(s) != nullptr; },
       "myreply"},
      {"发现", [](auto& s) { return std::dynamic_pointer_cast<FindViewController>(s) != nullptr; }, "discovery"},
      {"纠正科室",
       [](auto& s) { return std::dynamic_pointer_cast<QuestionSelectDepartmentViewController>(s) != nullptr; }, ""},
      {"设置", [](auto& s) { return std::dynamic_pointer_cast<QuestionAreaSecondViewController>(s) != nullptr; }, ""},
  };
  // One page serves all the entries, so each pass has to end back on it with the drawer closed
  // before the next can open it.
  open(areaMenu(kFourColumns));
  EXPECT_FALSE(harness.findShowing("发现")) << "the drawer waits beyond the right edge";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    openDrawer();
    EXPECT_TRUE(harness.findShowing("发现"));
    // The log is shared and keeps growing, so each pass compares with the length taken just before
    // its tap.
    const auto events = services::Analytics::shared()->events().size();
    ASSERT_TRUE(harness.tap(c.entry)) << harness.lastError();
    finishAnimations();
    EXPECT_TRUE(c.opened(top()));
    const auto after = services::Analytics::shared()->events();
    if (*c.event) {
      ASSERT_EQ(after.size(), events + 1);
      EXPECT_EQ(after.back(), c.event);
    } else {
      EXPECT_EQ(after.size(), events);
    }
    navigation->popViewControllerAnimated(false);
    finishAnimations();
    EXPECT_FALSE(harness.findShowing("发现")) << "an entry closes the drawer";
  }

  openDrawer();
  EXPECT_EQ(pages()->frame().minX(), -130) << "the pages make room for the drawer";
  // The area beside the drawer is looked up by its class name, as there is no title to tap.
  ASSERT_TRUE(harness.tap(harness.findClass("View"))) << harness.lastError();
  finishAnimations();
  EXPECT_FALSE(harness.findShowing("发现")) << "a touch beside the drawer closes it";
  EXPECT_EQ(pages()->frame().minX(), 0);
}

TEST_F(QuestionAreaHomeTest, AnExpertsDrawerOpensTheExpertsRepliesAndHasNoDepartmentEntry) {
  // Replaces the doctor signed in by SetUp. It comes before the page is opened, so that the drawer
  // is built for an expert.
  signIn({{"isjob", "2"}});
  open(areaMenu(kFourColumns));
  openDrawer();
  EXPECT_FALSE(harness.findShowing("纠正科室"));
  EXPECT_EQ(harness.find("设置")->frame().minY(), 64) << "settings take the department's place";
  ASSERT_TRUE(harness.tap("我的回复"));
  finishAnimations();
  EXPECT_TRUE(std::dynamic_pointer_cast<QuestionAreaExpertsReplyViewController>(top()));
}

TEST_F(QuestionAreaHomeTest, AFailedMenuLeavesTheBarEmptyWithTheServersWordsOrTheNetworkAlert) {
  // The reply is passed without accepted(), so its code 4 makes it a refusal that carries its own
  // message.
  open({{"code", 4}, {"msg", "暂未开放"}});
  EXPECT_EQ(alertMessage(), "暂未开放");
  EXPECT_FALSE(columnButton(0));
  // Cleared here because the next case expects no alert on the screen.
  dismissAlert();

  open(accepted({{"menu", "全部"}, {"first", 0}}));
  EXPECT_FALSE(columnButton(0)) << "a menu that is no array holds no column";
  EXPECT_TRUE(harness.alerts().empty());

  // One entry is empty and the other has a code but no name. Both still take a place in the bar,
  // so the button at index 1 exists with an empty title.
  open(accepted({{"menu", Value::array({Value::object(), {{"url", "b"}}})}, {"first", 0}}));
  ASSERT_TRUE(columnButton(1));
  EXPECT_EQ(columnButton(1)->currentTitle(), "");

  // Comes last, since nothing is answered from here on. The menu given to open is a good one that
  // cannot arrive, so the page must show the alert and build no button.
  server.stop();
  open(areaMenu(kFourColumns));
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_FALSE(columnButton(0));
}

}  // namespace
}  // namespace questions_test
