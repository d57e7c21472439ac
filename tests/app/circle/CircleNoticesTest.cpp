// The circle's notices over a fake server: what each opener asks for and how the screen is
// titled, earlier pages with and without the unread marker, an empty page, taps while a page
// loads, the empty view, the rows of both lists, what a notice and its author open, and
// notices the server got wrong.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Circle/CircleApi.h"
#include "Circle/CircleKeys.h"
#include "Circle/FalseReDetailViewController.h"
#include "Circle/InterestedViewController.h"
#include "Circle/NotificationTableViewCell.h"
#include "Circle/NotificationViewController.h"
#include "Circle/RelaNameDetailViewController.h"
#include "CircleFixture.h"
#include "Contacts/NameCardInfoViewController.h"
#include "Contacts/SearchFriendInfoViewController.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;

// Drives the notices screen against two routes, one for the new notices and one for the numbered
// pages of earlier ones. How the screen is opened decides which it asks first: with the shared
// flag set before it starts it asks for the new notices, otherwise for page one of the earlier
// ones. tapOlder() then fetches further pages, and pagesAsked() reads back from the recorded forms
// which pages went out and whether they carried the unread marker. Cases that share a test go back
// to the root before the next one opens a new screen. The last test needs no screen and feeds raw
// replies straight to the parser.
constexpr const char* kNewRoute = "index.interface.php?a=dcMsg&m=message_list";
constexpr const char* kOlderRow = "查看更早的通知";

// Builds one list entry in the shape the server sends, with its ids and type as text. The default
// type "1" opens a post, whereas "8" marks a visit to the profile; the malformed cases start from
// this entry and overwrite single fields.
base::Value notice(const std::string& userid, const std::string& nickname, const std::string& content,
                   const std::string& dynamicid = "120", const std::string& type = "1") {
  return {{"nomalDate", "10分钟前"},
          {"content", content},
          {"dynamic", "基层义诊记：今天在社区为老人们测血压。"},
          {"dynamicid", dynamicid},
          {"type", type},
          {"num", "1"},
          {"userrow", {{"userid", userid}, {"nickname", nickname}, {"userphoto", ""}}}};
}

base::Value noticePage(const base::Value& list) { return {{"code", 0}, {"msg", ""}, {"list", list}}; }

// The order matters to the tests that use row indexes: row 0 is the notice of 10001, row 1 that of
// 10002.
base::Value twoNew() {
  return noticePage(base::Value::array({notice("10001", "李明", "赞了你的动态"), notice("10002", "王芳", "评论了你的动态：义诊辛苦了！")}));
}

// Tests for the presence of the field whatever its value, which comparing values could not tell
// apart from a field that was left out.
bool hasParam(const testing_support::RecordedRequest& request, const std::string& name) {
  return net::form::find(request.form, name) != nullptr;
}

class CircleNoticesTest : public CircleTest {
 protected:
  // Null until a test opens a screen; each open() replaces it with a new one.
  std::shared_ptr<NotificationViewController> notices;

  // Signs in a doctor and gives both routes a default reply. The earlier route returns the same
  // single notice whatever page is asked, so each successful page adds exactly one row.
  CircleNoticesTest() {
    signIn(doctor());
    server.on(kNewRoute, FakeReply::json(twoNew()));
    server.on(kOlderRoute, FakeReply::json(noticePage(base::Value::array({notice("10004", "刘洋", "赞了你的动态", "110")}))));
  }

  // As the circle opens it (the shared flag set first) or as the own circle menu does.
  void open(int number, bool fromCircle) {
    // Must come before the screen is hosted, because the screen reads the flag when it starts and
    // clears it. Each open therefore sets it anew, to false as well, so that nothing is left over
    // from another case.
    BoolEstance::sharedInstance()->setIsNotDideSelect(fromCircle);
    notices = AllocDeallocViewController::create<NotificationViewController>();
    notices->setNumber(number);
    // The menu's way of opening: with this set and the shared flag clear, the screen asks for page
    // one of the earlier notices by itself.
    notices->setNotificationUnread(!fromCircle);
    host(notices);
    land();
  }
  // Returns whether the row was found and tapped, not whether a page arrived. The result is held
  // while land() waits for the answer, so callers can look at the rows and requests straight away.
  bool tapOlder() {
    const bool tapped = harness.tap(kOlderRow);
    land();
    return tapped;
  }
  // The pages asked for, each with "+unread" when it carried the marker.
  std::vector<std::string> pagesAsked() {
    std::vector<std::string> pages;
    for (const auto& request : server.requestsTo(kOlderRoute)) {
      std::string asked = request.param("page");
      // Page 1 sent with unread=1 becomes "1+unread1", and page 2 without the marker stays "2", so
      // one comparison covers both the order of pages and the marker.
      if (hasParam(request, "unread")) asked += "+unread" + request.param("unread");
      pages.push_back(asked);
    }
    return pages;
  }
  // Looks in section 0, which holds the notices; section 1 holds only the row that asks for
  // earlier ones. The result is null when the cell is of another class, so callers assert it
  // first.
  std::shared_ptr<NotificationTableViewCell> row(int index) {
    return std::dynamic_pointer_cast<NotificationTableViewCell>(
        notices->myTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
  }
  static int eventsNamed(const std::vector<std::string>& events, const std::string& name) {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }
};

// Compares the whole form, so an extra, missing or misplaced field fails as well as a wrong value.
// The bind field is the user id followed by the list number: "10086" and 1 give "100861", and a
// visitor, whose id goes out as "0", gives "01".
TEST_F(CircleNoticesTest, EachOpenerAsksForItsListBoundAsTheServerWantsUnderItsTitle) {
  struct Case {
    int number;
    bool fromCircle;
    bool visitor;
    const char* title;
    const char* route;
    // The bind pair must stay fourth in each case, because the expected sign is computed from the
    // pair at index 3.
    net::form::Pairs sent;  // without the sign, which follows
  };
  const Case cases[] = {
      {1, true, false, "我的实名通知", kNewRoute,
       {{"a", "dcMsg"}, {"m", "message_list"}, {"userid", "10086"}, {"bind", "100861"}, {"type", "1"}}},
      {2, true, false, "我的匿名八卦", kNewRoute,
       {{"a", "dcMsg"}, {"m", "message_list"}, {"userid", "10086"}, {"bind", "100862"}, {"type", "2"}}},
      {1, false, false, "我的实名通知", kOlderRoute,
       {{"a", "dcMsg"}, {"m", "my_message"}, {"userid", "10086"}, {"bind", "100861"}, {"type", "1"}, {"page", "1"}}},
      {2, false, false, "我的匿名八卦", kOlderRoute,
       {{"a", "dcMsg"}, {"m", "my_message"}, {"userid", "10086"}, {"bind", "100862"}, {"type", "2"}, {"page", "1"}}},
      {1, true, true, "我的实名通知", kNewRoute,
       {{"a", "dcMsg"}, {"m", "message_list"}, {"userid", "0"}, {"bind", "01"}, {"type", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + (c.fromCircle ? " from the circle" : " from the menu") +
                 (c.visitor ? ", visitor" : ""));
    // The visitor case has to stay last: nothing signs the doctor in again afterwards.
    if (c.visitor) signIn(visitor());
    const std::size_t before = server.requestCount();
    open(c.number, c.fromCircle);
    EXPECT_EQ(notices->title(), c.title);
    EXPECT_FALSE(BoolEstance::sharedInstance()->isNotDideSelect()) << "consumed at the start";
    ASSERT_EQ(server.requestCount(), before + 1) << "one request at the start";
    const auto asked = server.requestsTo(c.route);
    ASSERT_FALSE(asked.empty());
    const auto& request = asked.back();
    net::form::Pairs expected = c.sent;
    // The sign is the MD5 of the bind text followed by the API key, and it closes the form.
    expected.emplace_back("sign", sign(c.sent[3].second));
    EXPECT_EQ(request.form, expected);
    harness.back();
    land();
  }
}

TEST_F(CircleNoticesTest, FromTheCircleEarlierPagesCarryTheUnreadMarkerFromPageOne) {
  open(1, true);
  // Taken after opening, so only what the three taps log is counted.
  const std::size_t before = eventCount();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(tapOlder()) << harness.lastError();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1+unread1", "2+unread1", "3+unread1"}));
  EXPECT_EQ(eventsNamed(eventsSince(before), "yqRecomMore"), 3);
  // Two new notices plus one from each of three pages make five; the new ones keep their place at
  // the top, so index 2 is the first earlier notice.
  ASSERT_EQ(notices->dataArray().size(), 5u) << "the new notices, then each page's";
  EXPECT_EQ(notices->dataArray()[0].user.nickname, "李明");
  EXPECT_EQ(notices->dataArray()[2].user.nickname, "刘洋");
  // The counter holds the next page to ask for: after pages 1, 2 and 3 it stands at 4.
  EXPECT_EQ(notices->pageOne(), 4);
}

// Opening has already used up page one, so the first tap must ask for page 2 rather than repeat
// it. The new-notices route stays untouched, and the two pages give two rows.
TEST_F(CircleNoticesTest, FromTheMenuThePageOneComesAtOnceAndEachTapAsksTheNext) {
  open(2, false);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
  ASSERT_TRUE(tapOlder()) << harness.lastError();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(server.requestsTo(kNewRoute).empty());
  EXPECT_EQ(notices->dataArray().size(), 2u);
}

TEST_F(CircleNoticesTest, AnEmptyPageSaysSoAndTheNextTapAsksForThePageAfterIt) {
  open(1, false);
  // Replaced only after opening, so page one has brought its one row and page 2 is the first to
  // come back empty.
  server.on(kOlderRoute, FakeReply::json(noticePage(base::Value::array())));
  ASSERT_TRUE(tapOlder());
  ASSERT_FALSE(harness.briefMessages().empty());
  EXPECT_EQ(harness.briefMessages().back(), "没有更多通知了");
  EXPECT_EQ(notices->dataArray().size(), 1u);
  // An empty page still counts as fetched and leaves the row in place: the second tap finds it and
  // asks for page 3, not page 2 again.
  ASSERT_TRUE(tapOlder());
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(CircleNoticesTest, TapsWhileTheScreenAwaitsAReplyAreIgnored) {
  FakeReply slow = FakeReply::json(noticePage(base::Value::array({notice("10004", "刘洋", "赞了你的动态", "110")})));
  // The delay keeps each request in flight long enough for further taps to arrive before its
  // answer.
  slow.delay = 0.3;
  server.on(kOlderRoute, slow);
  FakeReply slowNew = FakeReply::json(twoNew());
  slowNew.delay = 0.3;
  server.on(kNewRoute, slowNew);
  // The screen is set up by hand here because open() ends with land(), which would wait for the
  // very reply the test needs to be outstanding.
  BoolEstance::sharedInstance()->setIsNotDideSelect(true);
  notices = AllocDeallocViewController::create<NotificationViewController>();
  notices->setNumber(1);
  host(notices);
  // The new notices are on their way: the earlier ones wait.
  notices->btnClick();
  land();
  // Still nothing after everything has landed: the early tap was dropped, not queued until the new
  // notices came.
  EXPECT_TRUE(server.requestsTo(kOlderRoute).empty());
  // Found by tag so that taps can be sent to the button back to back; tapOlder() would let each
  // answer arrive in between.
  auto button = std::dynamic_pointer_cast<ui::Button>(harness.findTag(CircleKeys::kOlderNoticesTag));
  ASSERT_TRUE(button);
  for (int i = 0; i < 3; ++i) button->sendActionsForControlEvents(ui::Control::TouchUpInside);
  land();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1+unread1"})) << "one request for three taps";
  // Two new notices and the single one of page one.
  EXPECT_EQ(notices->dataArray().size(), 3u) << "no row twice";
  // With the answer in, the button works again and moves on to page 2, which shows that the
  // dropped taps did not advance the page counter either.
  button->sendActionsForControlEvents(ui::Control::TouchUpInside);
  land();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1+unread1", "2+unread1"})) << "answered: the next page";
}

// The empty view needs both a code of 0 and a real list with nothing in it. A refusal or a reply
// without a code does not count even when its list is empty, and a null list or a failed request
// does not either; in those cases the table stays, so the user can still ask for earlier notices.
TEST_F(CircleNoticesTest, TheEmptyViewStandsOnlyWhenThereIsNoNoticeToShow) {
  struct Case {
    const char* name;
    bool fromCircle;
    FakeReply reply;
    bool empty;
  };
  const Case cases[] = {
      {"no new notices", true, FakeReply::json(noticePage(base::Value::array())), true},
      {"no earlier notices", false, FakeReply::json(noticePage(base::Value::array())), true},
      {"a null list", true, FakeReply::json({{"code", 0}, {"list", nullptr}}), false},
      {"a list that is no list", true, FakeReply::json({{"code", 0}, {"list", "none"}}), false},
      {"a refusal", true, FakeReply::json({{"code", 1}, {"msg", "失败"}, {"list", base::Value::array()}}), false},
      {"no code", false, FakeReply::json({{"list", base::Value::array()}}), false},
      {"a failure", true, FakeReply::text("oops", "text/html", 500), false},
  };
  const ui::Rect screen = ui::Screen::main().bounds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the route this opener asks first gets the odd reply; the other keeps its default.
    server.on(c.fromCircle ? kNewRoute : kOlderRoute, c.reply);
    open(1, c.fromCircle);
    EXPECT_TRUE(notices->dataArray().empty());
    // Table and empty view exclude each other: the one is hidden exactly when the other exists.
    EXPECT_EQ(notices->myTableView()->isHidden(), c.empty);
    EXPECT_EQ(static_cast<bool>(notices->emptyView()), c.empty);
    EXPECT_EQ(harness.shows("暂无数据"), c.empty);
    EXPECT_EQ(harness.shows(kOlderRow), !c.empty);
    EXPECT_TRUE(harness.alerts().empty()) << "without a message";
    if (c.empty) {
      const ui::Rect frame = notices->emptyView()->frame();
      EXPECT_DOUBLE_EQ(frame.width(), screen.width());
      EXPECT_DOUBLE_EQ(frame.height(), screen.height() * 0.6);
      EXPECT_TRUE(harness.findPicture("dropWater"));
    } else {
      // Counted after opening, since a case opened the menu's way has already asked for page one.
      // Only the sending is checked, because in the case without a code this route still gives the
      // odd reply.
      const std::size_t asked = server.requestsTo(kOlderRoute).size();
      ASSERT_TRUE(tapOlder()) << "the earlier notices can still be asked for";
      EXPECT_EQ(server.requestsTo(kOlderRoute).size(), asked + 1);
    }
    harness.back();
    land();
    // Both defaults are put back; otherwise the empty earlier page of one case would answer the
    // tap in the next.
    server.on(kNewRoute, FakeReply::json(twoNew()));
    server.on(kOlderRoute, FakeReply::json(noticePage(base::Value::array({notice("10004", "刘洋", "赞了你的动态", "110")}))));
  }
}

// Runs the same two notices through both lists, so any difference in the cells comes from the list
// number alone. The texts must match in both; what changes is the colour of the name and whether
// the author can be tapped.
TEST_F(CircleNoticesTest, RowsShowTheNoticeAndOnlyTheRealNameListNamesItsAuthor) {
  const auto colour = [](const char* hex) { return UIColorExtension::colorWithHexString(hex).value(); };
  for (int number : {1, 2}) {
    SCOPED_TRACE(number);
    open(number, true);
    ASSERT_EQ(notices->myTableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(notices->myTableView()->numberOfRowsInSection(1), 1);
    EXPECT_DOUBLE_EQ(notices->myTableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 108);
    EXPECT_DOUBLE_EQ(notices->myTableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 1)).height(), 40);
    // The second notice, whose text and author differ from the first, so a cell filled from the
    // wrong entry would show.
    auto cell = row(1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), "王芳");
    EXPECT_EQ(cell->timeLabel()->text(), "10分钟前");
    EXPECT_EQ(cell->dianzanLabel()->text(), "评论了你的动态：义诊辛苦了！");
    EXPECT_EQ(cell->contentLabel()->text(), "基层义诊记：今天在社区为老人们测血压。");
    EXPECT_EQ(cell->nameLabel()->textColor(), colour(number == 1 ? "#0dc3ce" : "#666666"));
    EXPECT_EQ(cell->timeLabel()->textColor(), colour("#666666"));
    EXPECT_EQ(cell->dianzanLabel()->textColor(), colour("#999999"));
    EXPECT_EQ(cell->contentLabel()->textColor(), colour("#999999"));
    EXPECT_EQ(cell->contentStrip()->backgroundColor(), colour("#f2f2f2"));
    EXPECT_GT(cell->timeLabel()->frame().x(), cell->nameLabel()->frame().x()) << "the time at the right";
    EXPECT_GT(cell->contentStrip()->frame().y(), cell->dianzanLabel()->frame().y()) << "the strip below";
    // Counts the buttons directly in the content view that carry the author's name as
    // accessibility label. The real-name list has two, and the anonymous one must have none, so
    // that no tap there leads to the author.
    int authorButtons = 0;
    for (const auto& view : cell->contentView()->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->accessibilityLabel() == "王芳")
        ++authorButtons;
    EXPECT_EQ(authorButtons, number == 1 ? 2 : 0) << "the photo and the name";
    harness.back();
    land();
  }
}

// Type 8 opens the visitors from either list. For any other type, even an unreadable or empty one,
// the list number alone picks the kind of post: type "2" in list 1 still opens a real-name post.
TEST_F(CircleNoticesTest, ANoticeOpensItsPostOrTheDoctorsWhoLookedAtTheProfile) {
  enum class Opens { RealNamePost, AnonymousPost, Visitors };
  struct Case {
    int number;
    const char* type;
    Opens opens;
  };
  const Case cases[] = {
      {1, "1", Opens::RealNamePost}, {1, "2", Opens::RealNamePost}, {2, "1", Opens::AnonymousPost},
      {1, "8", Opens::Visitors},     {2, "8", Opens::Visitors},     {1, "abc", Opens::RealNamePost},
      {2, "", Opens::AnonymousPost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " type " + c.type);
    // A single notice with a text of its own, so the tap by text can only hit this row.
    server.on(kNewRoute, FakeReply::json(noticePage(base::Value::array({notice("10003", "张伟", "一条通知", "209", c.type)}))));
    open(c.number, true);
    ASSERT_TRUE(harness.tap("一条通知")) << harness.lastError();
    land();
    auto top = harness.topViewController();
    switch (c.opens) {
      case Opens::RealNamePost: {
        auto detail = std::dynamic_pointer_cast<RelaNameDetailViewController>(top);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->mode().id, "209");
        EXPECT_FALSE(detail->deleteThisMe()) << "no hand-back";
        break;
      }
      case Opens::AnonymousPost: {
        auto detail = std::dynamic_pointer_cast<FalseReDetailViewController>(top);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->mode().id, "209");
        break;
      }
      case Opens::Visitors: {
        auto visitors = std::dynamic_pointer_cast<InterestedViewController>(top);
        ASSERT_TRUE(visitors);
        EXPECT_EQ(visitors->type(), "2");
        EXPECT_EQ(visitors->title(), "TA看了我的个人资料");
        break;
      }
    }
    // Two steps back: the first leaves the opened screen, the second the notices, so the next case
    // starts from the root.
    harness.back();
    land();
    harness.back();
    land();
  }
}

// A buddy of the signed-in account gets the name card, anyone else the search card, which asks the
// server for the id. That id has to stay text throughout: letters are no number, and 30 digits
// would not fit a 64-bit integer.
TEST_F(CircleNoticesTest, AnAuthorOpensTheCardOfTheIdAsSentOnceForQuickTaps) {
  // Lives for the whole test, because its destructor takes the shared client away that tells
  // friends from others.
  ImClientScope im;
  im.signIn();
  struct Case {
    const char* userid;
    bool isFriend;
  };
  const Case cases[] = {{"10001", true}, {"10002", false}, {"abcdef", false}, {"123456789012345678901234567890", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userid);
    server.on(kNewRoute, FakeReply::json(noticePage(base::Value::array({notice(c.userid, "某医生", "赞了你的动态")}))));
    open(1, true);
    // Two calls with no land() between them stand for a quick double tap, the second coming before
    // the first has had time to finish.
    notices->getFriendList(c.userid);
    notices->getFriendList(c.userid);
    land();
    // The root, the notices and one card; a second card would make it four.
    ASSERT_EQ(harness.navigationStack().size(), 3u) << "one card";
    auto top = harness.topViewController();
    if (c.isFriend) {
      EXPECT_TRUE(std::dynamic_pointer_cast<NameCardInfoViewController>(top));
    } else {
      EXPECT_TRUE(std::dynamic_pointer_cast<SearchFriendInfoViewController>(top));
      const auto cards = server.requestsTo("index.interface.php?a=doctor&m=doctor_row");
      ASSERT_FALSE(cards.empty());
      EXPECT_EQ(cards.back().param("userid"), c.userid) << "the card asks for the whole id";
    }
    // The card's own request fails here; its message goes with it.
    if (!harness.alerts().empty()) harness.pressAlertButton("确定");
    harness.back();
    land();
    // The same card reached by touch, after a return from the first one: the protection against
    // double taps must not block a later tap.
    ASSERT_TRUE(harness.tap("某医生")) << harness.lastError();
    land();
    EXPECT_EQ(harness.navigationStack().size(), 3u) << "the name opens the card too";
    if (!harness.alerts().empty()) harness.pressAlertButton("确定");
    harness.back();
    land();
    harness.back();
    land();
  }
}

// Signs the visitor in over the fixture's doctor before opening. The list still loads and shows
// its authors; only the tap is diverted to the log-in, which is presented rather than pushed,
// hence the search of the whole stack for a card.
TEST_F(CircleNoticesTest, AVisitorTappingAnAuthorIsAskedToLogIn) {
  signIn(visitor());
  open(1, true);
  ASSERT_TRUE(harness.tap("李明")) << harness.lastError();
  land();
  EXPECT_EQ(harness.presentedControllers().size(), 1u) << "the log-in";
  for (const auto& screen : harness.navigationStack()) {
    EXPECT_FALSE(std::dynamic_pointer_cast<NameCardInfoViewController>(screen)) << "no card";
    EXPECT_FALSE(std::dynamic_pointer_cast<SearchFriendInfoViewController>(screen)) << "no card";
  }
}

// Follows two events: "Forward", logged when the row is displayed, and "yqRecomMore", logged when
// earlier notices are asked for.
TEST_F(CircleNoticesTest, TheEarlierNoticesRowIsCountedWheneverItShows) {
  const std::size_t before = eventCount();
  open(1, true);
  // Only a lower bound is checked, since how often the table builds the row while loading is not
  // fixed. Later counts use the same starting point, so they include this one and must exceed it.
  const int shown = eventsNamed(eventsSince(before), "Forward");
  EXPECT_GE(shown, 1);
  EXPECT_EQ(eventsNamed(eventsSince(before), "yqRecomMore"), 0) << "the new notices are not the earlier ones";
  ASSERT_TRUE(tapOlder());
  EXPECT_GT(eventsNamed(eventsSince(before), "Forward"), shown) << "shown again after the reload";
}

// Mixes faulty entries into one reply to show that each is judged on its own: a missing author, an
// entry that is a bare number, a type with trailing letters and an id sent as a number.
TEST_F(CircleNoticesTest, NoticesTheServerGotWrongStillListAndOpenWhatTheyCan) {
  base::Value nullAuthor = notice("", "", "赞了你的动态", "120", "abc");
  nullAuthor["userrow"] = nullptr;
  base::Value oddType = notice("10005", "黄敏", "评论了你的动态", "121", "8x");
  base::Value numberId = notice("", "刘洋", "看了你的个人资料", "", "8");
  numberId["userrow"]["userid"] = 10004;
  // The 42 is dropped without leaving a gap, so the rows are nullAuthor at 0, oddType at 1 and
  // numberId at 2.
  server.on(kNewRoute, FakeReply::json(noticePage(base::Value::array({nullAuthor, 42, oddType, numberId}))));
  open(1, true);
  ASSERT_EQ(notices->dataArray().size(), 3u) << "an entry that is no object makes no notice";
  EXPECT_EQ(notices->dataArray()[0].user.userid, "");
  // A numeric id is turned into text, so it compares equal to the same id sent as a string.
  EXPECT_EQ(notices->dataArray()[2].user.userid, "10004");
  auto nameless = row(0);
  ASSERT_TRUE(nameless);
  EXPECT_EQ(nameless->nameLabel()->text(), "");
  // Without an author id there must be no button at all, even though this is the real-name list,
  // where photo and name are otherwise tappable.
  for (const auto& view : nameless->contentView()->subviews())
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(view)) << "no author to open";
  // Selects by index through the delegate, so the check does not depend on finding a text in the
  // row.
  notices->didSelectRowAtIndexPath(*notices->myTableView(), ui::IndexPath::forRow(0, 0));
  land();
  auto detail = std::dynamic_pointer_cast<RelaNameDetailViewController>(harness.topViewController());
  ASSERT_TRUE(detail) << "type \"abc\" is no profile visit";
  EXPECT_EQ(detail->mode().id, "120");
  harness.back();
  land();
  notices->didSelectRowAtIndexPath(*notices->myTableView(), ui::IndexPath::forRow(1, 0));
  land();
  EXPECT_TRUE(std::dynamic_pointer_cast<InterestedViewController>(harness.topViewController()))
      << "\"8x\" reads as 8";
}

// Pins down the parser without a screen or server. A list that is missing, null or not an array
// gives no result, which the screen can tell from an empty list; inside a real array, entries that
// are not objects are skipped and the others kept. In the mixed case, five entries leave one
// notice, that of id "7".
TEST(CircleNoticeRepliesTest, RepliesAreReadLenientlyAndIdsStayAsSent) {
  struct Case {
    const char* name;
    const char* reply;
    // Otherwise the number of notices that must survive. Each such case expects one, so front()
    // below has an element to read.
    int notices;  // -1: no list of notices
    const char* userid;
    bool visit;
  };
  const Case cases[] = {
      {"userrow null", R"({"code":0,"list":[{"type":"1","userrow":null}]})", 1, "", false},
      {"userrow a text", R"({"code":0,"list":[{"type":"1","userrow":"10001"}]})", 1, "", false},
      {"type abc", R"({"code":0,"list":[{"type":"abc","userrow":{"userid":"10001"}}]})", 1, "10001", false},
      {"type 8 as a number", R"({"code":0,"list":[{"type":8,"userrow":{"userid":"10003"}}]})", 1, "10003", true},
      {"userid of letters", R"({"code":0,"list":[{"type":"8","userrow":{"userid":"abcdef"}}]})", 1, "abcdef", true},
      {"userid of 30 digits", R"({"code":0,"list":[{"userrow":{"userid":"123456789012345678901234567890"}}]})", 1,
       "123456789012345678901234567890", false},
      {"userid a number", R"({"code":0,"list":[{"userrow":{"userid":10004}}]})", 1, "10004", false},
      {"entries that are no object", R"({"code":0,"list":[1,"a",null,[],{"userrow":{"userid":"7"}}]})", 1, "7", false},
      {"list null", R"({"code":0,"list":null})", -1, "", false},
      {"list an object", R"({"code":0,"list":{"userrow":{"userid":"7"}}})", -1, "", false},
      {"no list", R"({"code":0})", -1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto notices = CircleApi::noticesFrom(base::parseJson(c.reply));
    // The negative count means that the optional itself must be empty, so there is nothing to read
    // and the case ends here.
    if (c.notices < 0) {
      EXPECT_FALSE(notices);
      continue;
    }
    ASSERT_TRUE(notices);
    ASSERT_EQ(static_cast<int>(notices->size()), c.notices);
    EXPECT_EQ(notices->front().user.userid, c.userid);
    EXPECT_EQ(notices->front().isProfileVisit(), c.visit);
  }
}

}  // namespace
}  // namespace circle_test
