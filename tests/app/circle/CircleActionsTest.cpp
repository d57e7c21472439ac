// Taking part in the feeds: the doctor-of-interest strip, a row's controls (praise held back,
// comments and replies, deletions with their confirmations, the profile alerts), the comment
// bar with its checks, praise turned over and back, and late answers after a reload.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Circle/FalseRelaNameTableViewCell.h"
#include "Circle/InterestedCell.h"
#include "Circle/InterestedViewController.h"
#include "Circle/NOrelaNameViewDelegate.h"
#include "Circle/NoRelaNameView.h"
#include "Circle/RelaNameTableCell.h"
#include "Circle/RelaNameView.h"
#include "Circle/relaNameViewDelegate.h"
#include "CircleFixture.h"
#include "Contacts/NameCardInfoViewController.h"
#include "Contacts/SearchFriendInfoViewController.h"
#include "Tool/PickerBrowserViewController.h"
#include "Tool/PlaceholderTextView.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;

constexpr const char* kDynamicDelRoute = "index.interface.php?a=dynamic&m=dynamic_del";

// An empty touser marks a comment on the post itself; a reply would name the person answered.
base::Value comment(const std::string& id, const std::string& userid, const std::string& nickname,
                    const std::string& text) {
  return {{"id", id}, {"content", text}, {"user", {{"userid", userid}, {"nickname", nickname}}},
          {"touser", {{"userid", ""}, {"nickname", ""}}}};
}

// 李明's post 120 with two praisers and comments, and the doctor's own post 119.
base::Value post120() {
  // The order matters: 1201 is someone else's comment and 1202 the signed-in doctor's own, and
  // tests reach them by position, to answer the first and delete the second.
  base::Value comments = base::Value::array();
  comments.push_back(comment("1201", "10002", "王芳", "学习了"));
  comments.push_back(comment("1202", kPid, "王示例", "谢谢分享"));
  return {{"id", "120"}, {"userid", "10001"}, {"nickname", "李明"}, {"content", "心电图一例"},
          {"praiseNum", "2"}, {"commentNum", "2"}, {"is_praise", "0"}, {"relation", "0"},
          {"praiselist", {{{"userid", "10002"}, {"nickname", "王芳"}}, {{"userid", "10003"}, {"nickname", "张伟"}}}},
          {"commlist", comments}, {"user", {{"userid", "10001"}, {"job", "主任医师"}}}};
}
// The lists of praisers and comments are left out altogether, so loading this post also covers
// absent keys; the tests expect its comments to read as empty.
base::Value post119() {
  return {{"id", "119"}, {"userid", kPid}, {"nickname", "王示例"}, {"content", "义诊记"}, {"praiseNum", "0"},
          {"commentNum", "0"}, {"is_praise", "0"}, {"user", {{"userid", kPid}}}};
}
// The posts appear in the feed in the order given here, which the reload test uses to swap two
// rows.
base::Value page(const std::vector<base::Value>& posts) {
  base::Value list = base::Value::array();
  for (const auto& post : posts) list.push_back(post);
  return {{"code", 0}, {"msg", ""}, {"message", {{"sunread", "0"}, {"is_doctor", "1"}, {"nunread", "0"}}},
          {"list", list}};
}
// The counters are numbers here and strings in page(), so both forms pass through the feed. The
// relation decides whether the strip offers a request, and an empty subject makes it show the
// hospital.
base::Value suggesting(const std::string& relation, const std::string& subject = "神经内科") {
  return {{"code", 0},
          {"msg", ""},
          {"message", {{"sunread", 0}, {"is_doctor", "1"}, {"nunread", 0}}},
          {"user",
           {{"userid", "10004"}, {"realname", "刘洋"}, {"subject", subject}, {"hospital", "华西医院"},
            {"relation", relation}}}};
}

// Signs in a doctor with a complete profile and prepares the server's answers, then leaves it to
// each test to call showFeed. Answers changed before that call reach the first load; later ones
// reach only later requests. The helpers find posts and cells by post id, so a test does not
// depend on where a reload puts a row.
class CircleActionsTest : public CircleTest {
 protected:
  std::shared_ptr<ui::ViewController> holder;
  std::shared_ptr<RelaNameView> feed;

  CircleActionsTest() {
    signIn({{"pid", kPid}, {"isdoctor", 1}, {"isjob", "1"}, {"realname", "王示例"}});
    // This flag lets praise and comments through; with "0" or no value the feed asks for the
    // profile instead.
    base::UserDefaults::standard().setObject("1", "is_doctor");
    server.on(kListRoute, FakeReply::json(page({post120(), post119()})));
    server.on(kPraiseRoute, FakeReply::json({{"code", 0}}));
    // Its counters say the profile is complete and suggest 刘洋.
    replyUnread(suggesting("0"));
  }
  // The defaults outlive the fixture, so the flag is removed to keep it from reaching the next
  // test.
  ~CircleActionsTest() override { base::UserDefaults::standard().removeObjectForKey("is_doctor"); }

  // Each call makes a new holder and a new feed and waits for the first load, so cells and
  // references from an earlier feed must not be used afterwards.
  void showFeed() {
    holder = ui::ViewController::create();
    host(holder);
    feed = RelaNameView::create({0, 0, 375, 667});
    feed->setVc(holder);
    holder->view()->addSubview(feed);
    land();
  }
  // The row of the post `id` as the table shows it now.
  std::shared_ptr<RelaNameTableCell> row(const std::string& id) {
    const auto& rows = feed->rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].id == id) {
        // The strip takes row 0, so post i is at row i + 1: post 120, first in the list, is row 1.
        // Scrolling there and laying out comes first so that the table has a cell to return.
        feed->YTableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, static_cast<int>(i) + 1),
                                                   ui::TableView::ScrollPosition::Top, false);
        feed->YTableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<RelaNameTableCell>(
            feed->YTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, static_cast<int>(i) + 1)));
      }
    return nullptr;
  }
  // Returns a reference into the feed's own rows, good only until they are replaced by a reload.
  // An unknown id throws, which ends the test with the id in the message.
  const RelaNameMode& post(const std::string& id) {
    for (const auto& one : feed->rows())
      if (one.id == id) return one;
    throw std::runtime_error("no post " + id);
  }
  void tapBar(const std::string& id, int tag) {
    auto cell = row(id);
    ASSERT_TRUE(cell);
    auto& bar = cell->bar();
    // 1001 is praise and 1002 is comment; any other tag presses share.
    auto button = tag == 1001 ? bar.praButton : tag == 1002 ? bar.commmitButton : bar.shareButton;
    // A failed ASSERT in a helper leaves only the helper, so the calling test runs on and may
    // report further failures.
    ASSERT_TRUE(harness.tap(button)) << harness.lastError();
  }
  // Keeps the order of the list, because the doctor's own praise is expected at the front.
  std::vector<std::string> praiserIds(const std::string& id) {
    std::vector<std::string> ids;
    for (const auto& praiser : post(id).praiselist) ids.push_back(praiser.userid);
    return ids;
  }
  // Opens the comment bar on post 120 and types `text`.
  void writeComment(const std::string& text) {
    tapBar("120", 1002);
    ASSERT_TRUE(feed->commitTf());
    harness.advance(0.5);
    // setText replaces whatever the field held. Tests about the bar's height also call
    // textViewDidChange themselves.
    feed->commitTf()->setText(text);
  }
  void send() {
    // The tap does not send at once: the request leaves 0.2 seconds later, so callers advance 0.25
    // before they look for it.
    harness.advance(0.5);
    ASSERT_TRUE(harness.tap(feed->commitView()->viewWithTag(10001))) << harness.lastError();
  }
};

// ---- The strip ----

TEST_F(CircleActionsTest, TheStripOffersTheRequestUnlessTheDoctorIsAFriendOrAskedAlready) {
  struct Case {
    const char* relation;
    // Relations 2, 3 and 4 hide the button; 0, 1 and an empty relation show it.
    bool offered;
  } cases[] = {{"2", false}, {"3", false}, {"4", false}, {"0", true}, {"1", true}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relation);
    replyUnread(suggesting(c.relation));
    showFeed();
    auto strip = harness.find<InterestedCell>();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->nameLabel()->text(), "刘洋");
    EXPECT_EQ(strip->doctorInfo()->text(), "神经内科");
    EXPECT_EQ(!strip->addFir()->isHidden(), c.offered);
    // The strip's height is the same whether or not the button is shown.
    EXPECT_EQ(feed->heightForRowAtIndexPath(*feed->YTableView(), ui::IndexPath::forRow(0, 0)), 123.5);
  }
  replyUnread(suggesting("0", ""));
  showFeed();
  EXPECT_EQ(harness.find<InterestedCell>()->doctorInfo()->text(), "华西医院") << "no department: the hospital";
}

TEST_F(CircleActionsTest, TheStripOpensTheFriendRequestAndTheWholeList) {
  replyUnread(suggesting("0"));
  showFeed();
  // Counting first lets eventsSince report only what this tap logged, not what loading the feed
  // logged.
  const std::size_t before = eventCount();
  ASSERT_TRUE(harness.tap("加好友")) << harness.lastError();
  land();
  EXPECT_TRUE(harness.shows("验证消息"));
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"yqListAddf"}));
  harness.back();
  land();

  ASSERT_TRUE(harness.tap("查看全部")) << harness.lastError();
  land();
  auto list = std::dynamic_pointer_cast<InterestedViewController>(harness.topViewController());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->type(), "1");
  EXPECT_EQ(list->title(), "您可能感兴趣的人");
  harness.back();
  land();

  base::Reachability::shared().setOverride(base::Reachability::Status::notReachable);
  ASSERT_TRUE(harness.tap("加好友"));
  EXPECT_EQ(harness.briefMessages().back(), "网络异常，请检查网络连接");
  EXPECT_EQ(harness.topViewController(), holder) << "offline nothing opens";
  auto add = std::dynamic_pointer_cast<ui::Button>(harness.find("加好友"));
  // Back online first, so that only the selected state can be what stops the next tap.
  base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
  add->setSelected(true);
  harness.tap(add);
  land();
  EXPECT_EQ(harness.topViewController(), holder) << "a selected button takes no tap";
}

TEST_F(CircleActionsTest, AVisitorIsSentToLogInFromTheStrip) {
  // Replaces the doctor signed in by the fixture, and must come before the feed is built.
  signIn(visitor());
  replyUnread(suggesting("0"));
  showFeed();
  ASSERT_TRUE(harness.tap("加好友"));
  land();
  EXPECT_EQ(harness.presentedControllers().size(), 1u) << "the log-in, not the request";
  EXPECT_FALSE(harness.shows("验证消息"));
}

TEST_F(CircleActionsTest, NamesOpenTheFriendsOrTheStrangersCardOncePerTap) {
  ImClientScope im;
  showFeed();
  // Signed out of the IM service the buddy list fails: nothing opens.
  row("120")->getFriendList();
  land();
  EXPECT_EQ(harness.topViewController(), holder);

  // With the buddy list available, the kind of card depends on it: a buddy opens the name card,
  // anyone else the stranger's page.
  im.signIn();
  auto author = row("120");
  author->getFriendList();
  // The second call comes before the first has been answered; a second card would make the stack 4
  // deep.
  author->getFriendList();
  land();
  auto stack = harness.navigationStack();
  ASSERT_EQ(stack.size(), 3u) << "one card for two quick taps";
  EXPECT_TRUE(std::dynamic_pointer_cast<NameCardInfoViewController>(stack.back())) << "李明 is a buddy";
  harness.back();
  land();

  // row() scrolled post 120 to the top, so the table goes back to the start to have a cell for the
  // strip again.
  feed->YTableView()->setContentOffset({0, 0});
  feed->YTableView()->layoutIfNeeded();
  auto strip = std::dynamic_pointer_cast<InterestedCell>(feed->YTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  ASSERT_TRUE(strip);
  strip->nameTouserInfoMationAction(*strip->addFir());
  land();
  EXPECT_TRUE(std::dynamic_pointer_cast<SearchFriendInfoViewController>(harness.topViewController()))
      << "刘洋 is no buddy";
}

// ---- Praise ----

TEST_F(CircleActionsTest, QuickPraiseTapsMakeOnePraiseAfterTheLast) {
  showFeed();
  // Taps fall at 0, 0.1 and 0.2 seconds and the loop ends at 0.3, only 0.1 after the last. Nothing
  // may have gone out yet, which shows that each tap starts the wait anew; 0.15 more makes 0.25
  // and the praise is sent.
  for (int i = 0; i < 3; ++i) {
    tapBar("120", 1001);
    harness.advance(0.1);
  }
  EXPECT_TRUE(server.requestsTo(kPraiseRoute).empty());
  harness.advance(0.15);
  land();
  const auto sent = server.requestsTo(kPraiseRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("dynamicid"), "120");
  EXPECT_EQ(sent[0].param("touserid"), "10001");
  EXPECT_EQ(sent[0].param("commentid"), "0");
  EXPECT_EQ(sent[0].param("type"), "1");
  // The doctor's id joins at the front and the count goes from 2 to 3.
  EXPECT_EQ(praiserIds("120"), (std::vector<std::string>{kPid, "10002", "10003"}));
  EXPECT_EQ(post("120").praiseNum, "3");
  EXPECT_TRUE(row("120")->bar().praLabel->text() == "(3)");
}

TEST_F(CircleActionsTest, PraiseTurnsByTheFlagAndBackWhenTheServerDoesNotTakeIt) {
  struct Case {
    const char* name;
    const char* isPraise;
    bool listed;
    const char* count;
    std::vector<std::string> praisers;
  } cases[] = {
      {"listed", "1", true, "1", {"10002"}},
      {"praised earlier, not listed", "1", false, "1", {"10002", "10003"}},
      {"not praised, empty list", "0", false, "3", {kPid}},
  };
  // Each case starts at a count of 2. Taking praise back gives 1 and removes the doctor from the
  // list if present, so an unlisted doctor leaves both praisers in place; giving praise to an
  // empty list gives 3 with the doctor alone in it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::Value changed = post120();
    changed["is_praise"] = c.isPraise;
    if (c.listed) changed["praiselist"] = {{{"userid", kPid}, {"nickname", "王示例"}}, {{"userid", "10002"}}};
    if (std::string(c.isPraise) == "0") changed["praiselist"] = base::Value::array();
    server.on(kListRoute, FakeReply::json(page({changed})));
    server.on(kPraiseRoute, FakeReply::json({{"code", 0}}));
    showFeed();
    tapBar("120", 1001);
    // 0.3 seconds passes the wait after the tap but does not wait for the answer, so the next two
    // checks see the change made ahead of the server.
    harness.advance(0.3);
    EXPECT_EQ(post("120").praiseNum, c.count) << "at once";
    EXPECT_EQ(praiserIds("120"), c.praisers);
    land();
    EXPECT_EQ(post("120").praiseNum, c.count);
  }
  // A reply without `code` turns it back.
  server.on(kListRoute, FakeReply::json(page({post120()})));
  server.on(kPraiseRoute, FakeReply::json({{"msg", "?"}}));
  showFeed();
  tapBar("120", 1001);
  harness.advance(0.3);
  EXPECT_EQ(post("120").is_praise, "1");
  land();
  // Flag, count and list must all return to their old values; the check above showed the flag
  // already turned.
  EXPECT_EQ(post("120").is_praise, "0");
  EXPECT_EQ(post("120").praiseNum, "2");
  EXPECT_EQ(praiserIds("120"), (std::vector<std::string>{"10002", "10003"}));
}

TEST_F(CircleActionsTest, PraiseOfflineIsNotStoppedButACommentIs) {
  showFeed();
  // Set after loading, since the feed itself needs the network to show any rows.
  base::Reachability::shared().setOverride(base::Reachability::Status::notReachable);
  tapBar("120", 1001);
  harness.advance(0.3);
  EXPECT_EQ(post("120").is_praise, "1");
  tapBar("120", 1002);
  EXPECT_EQ(harness.briefMessages().back(), "网络异常，请检查网络连接");
  // The comment is stopped before the bar is even created, while the praise above still turned the
  // row.
  EXPECT_FALSE(feed->commitView());
}

// The signed-in record picks the list of missing details, school and major for a student, title,
// hospital and department for the others; the button picks the ending, praise or comment.
TEST_F(CircleActionsTest, AnIncompleteProfileIsAskedToCompleteByKindAndAction) {
  struct Case {
    base::Value record;
    int button;
    const char* message;
  } cases[] = {
      {doctor(), 1001, "需要完善姓名、职称、医院、科室等信息，才能为实名动态点赞"},
      {doctor(), 1002, "需要完善姓名、职称、医院、科室等信息，才能评论实名动态"},
      {student(), 1001, "需要完善姓名、学校、专业等信息，才能为实名动态点赞"},
      {student(), 1002, "需要完善姓名、学校、专业等信息，才能评论实名动态"},
      {expert(), 1001, "需要完善姓名、职称、医院、科室等信息，才能为实名动态点赞"},
      {unverifiedExpert(), 1002, "需要完善姓名、职称、医院、科室等信息，才能评论实名动态"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    signIn(c.record);
    showFeed();
    // Changed only after the load, because the loaded answers carry is_doctor "1", meaning a
    // complete profile.
    base::UserDefaults::standard().setObject("0", "is_doctor");
    tapBar("120", c.button);
    // Long enough for a held praise to go out, so the check for no requests below means something.
    harness.advance(0.3);
    ASSERT_EQ(harness.alerts().size(), 1u);
    EXPECT_EQ(harness.alerts()[0]->message(), c.message);
    EXPECT_EQ(harness.alerts()[0]->tag(), 100010);
    // Closes the alert, as the next round expects to find exactly one.
    harness.pressAlertButton("取消");
    EXPECT_TRUE(server.requestsTo(kPraiseRoute).empty());
  }
  showFeed();
  base::UserDefaults::standard().removeObjectForKey("is_doctor");
  tapBar("120", 1001);
  ASSERT_EQ(harness.alerts().size(), 1u) << "a missing flag counts as incomplete";
}

// ---- Comments ----

TEST_F(CircleActionsTest, TheCommentBarChecksTheTextBeforeSending) {
  showFeed();
  // Spaces and a line break count as nothing written: the tap gives a message and the bar stays
  // open.
  writeComment("   \n ");
  EXPECT_EQ(feed->commitTf()->placeholder(), "  请输入您的评论");
  send();
  EXPECT_EQ(harness.briefMessages().back(), "评论内容不能为空");
  EXPECT_FALSE(feed->commitView()->isHidden());

  // Two ASCII characters count as one, so 400 are allowed and 401 are too many. The cut then keeps
  // 200 characters, not 400, which is only half of the allowance.
  feed->commitTf()->setText(std::string(401, 'a'));
  send();
  EXPECT_EQ(harness.briefMessages().back(), "请输入0~200字");
  EXPECT_EQ(feed->commitTf()->text(), std::string(200, 'a')) << "cut to 200 characters";
  // Runs past the 0.2 seconds before a send, so a request still waiting would show up in the next
  // check.
  harness.advance(0.5);
  EXPECT_TRUE(server.requestsTo(kCommentRoute).empty());

  // Each of these characters takes 3 bytes in UTF-8, so the 200 that are kept are 600 bytes; a cut
  // at another byte could leave a broken character.
  std::string pasted;
  for (int i = 0; i < 10000; ++i) pasted += "字";
  feed->commitTf()->setText(pasted);
  send();
  EXPECT_EQ(feed->commitTf()->text(), pasted.substr(0, 200 * 3)) << "cut at a whole character";
  harness.advance(1.1);

  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "1300"}}));
  feed->commitTf()->setText(std::string(400, 'a'));
  send();
  // The bar hides at the tap, before the request has left.
  EXPECT_TRUE(feed->commitView()->isHidden());
  harness.advance(0.25);
  land();
  const auto sent = server.requestsTo(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u) << "400 ASCII characters count 200";
  EXPECT_EQ(sent[0].param("content"), std::string(400, 'a'));
  EXPECT_EQ(sent[0].param("dynamicid"), "120");
  // An empty touserid says the comment is for the post and not a reply; type "1" is the named
  // feed, where the anonymous one sends "2".
  EXPECT_EQ(sent[0].param("touserid"), "");
  EXPECT_EQ(sent[0].param("type"), "1");
}

TEST_F(CircleActionsTest, TheBarGrowsWithTheTextUpTo80PointsThenStaysSo) {
  showFeed();
  writeComment("一行");
  // setText alone is followed by this call throughout the test, as the height is worked out when
  // the text view reports a change.
  feed->textViewDidChange(*feed->commitTf());
  const double oneLine = feed->commitView()->frame().height();
  EXPECT_LT(oneLine, 80);
  std::string lines;
  for (int i = 0; i < 3; ++i) lines += "第一行\n";
  feed->commitTf()->setText(lines);
  feed->textViewDidChange(*feed->commitTf());
  const double threeLines = feed->commitView()->frame().height();
  EXPECT_GT(threeLines, oneLine);
  EXPECT_LE(threeLines, 80);
  // Thirteen lines would need more than the limit, so the bar stops at 80 and its text field at
  // 70.
  for (int i = 0; i < 10; ++i) lines += "更多\n";
  feed->commitTf()->setText(lines);
  feed->textViewDidChange(*feed->commitTf());
  EXPECT_EQ(feed->commitView()->frame().height(), 80);
  EXPECT_EQ(feed->commitTf()->frame().height(), 70);
  feed->commitTf()->setText("短");
  feed->textViewDidChange(*feed->commitTf());
  EXPECT_EQ(feed->commitView()->frame().height(), 80) << "fixed from then on";
}

TEST_F(CircleActionsTest, ASentCommentShowsAmongTheFiveNewest) {
  base::Value many = post120();
  // The post has nine comments but the list brings five, so the count must grow from its own
  // number, 9 to 10, and not from the length of the list.
  many["commentNum"] = "9";
  base::Value comments = base::Value::array();
  for (int i = 1; i <= 5; ++i) comments.push_back(comment("50" + std::to_string(i), "10002", "王芳", "第" + std::to_string(i)));
  many["commlist"] = comments;
  server.on(kListRoute, FakeReply::json(page({many})));
  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "1300"}}));
  showFeed();
  writeComment("很有启发");
  send();
  harness.advance(0.25);
  land();
  const RelaNameMode& shown = post("120");
  ASSERT_EQ(shown.commlist.size(), 5u);
  // Five stay on show: 1300 is added at the end and 501 falls off the front.
  EXPECT_EQ(shown.commlist.front().id, "502") << "the oldest shown is dropped";
  EXPECT_EQ(shown.commlist.back().id, "1300");
  EXPECT_EQ(shown.commlist.back().content, "很有启发");
  // The name comes from the signed-in record, since the server's answer holds only an id.
  EXPECT_EQ(shown.commlist.back().user.nickname, "王示例");
  EXPECT_EQ(shown.commentNum, "10");
  EXPECT_EQ(feed->commitTf()->text(), "") << "cleared";
  EXPECT_EQ(feed->commitView()->frame().height(), 43);

  // A refusal keeps the text.
  server.on(kCommentRoute, FakeReply::json({{"code", 1}, {"msg", "忙"}}));
  // The field was cleared by the comment that was accepted; after this refused one it must still
  // hold the text, and the count must stay at 10.
  writeComment("再说一句");
  send();
  harness.advance(0.25);
  land();
  EXPECT_EQ(post("120").commentNum, "10");
  EXPECT_EQ(feed->commitTf()->text(), "再说一句");
}

// A comment the service refuses from a row's bar, which hid at the tap, is told over the feed,
// in the service's own words where it gave some; the bar keeps the text.
TEST_F(CircleActionsTest, ARefusedCommentFromARowsBarIsTold) {
  const struct {
    base::Value reply;
    const char* told;
  } cases[] = {
      {{{"code", 1}, {"msg", "评论太频繁"}}, "评论太频繁"},
      {{{"code", 1}, {"msg", " "}}, "评论失败"},
  };
  // One feed serves both rounds, so the second also shows that a refusal does not block the next
  // attempt.
  showFeed();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    server.on(kCommentRoute, FakeReply::json(c.reply));
    writeComment("很有启发");
    send();
    harness.advance(0.25);
    land();
    EXPECT_EQ(takeAlert(), c.told);
    EXPECT_EQ(feed->commitTf()->text(), "很有启发");
    EXPECT_EQ(post("120").commentNum, "2") << "nothing added";
  }
}

// A comment from a row's bar whose answer never came is looked up in the post's comments as the
// row's bar opens at the next start: taken, nothing is offered; not there, it is offered as unsent.
TEST_F(CircleActionsTest, ACommentFromARowWithNoAnswerIsLookedUpAsTheRowsBarOpensAgain) {
  const struct {
    const char* name;
    bool taken;
  } cases[] = {{"taken", true}, {"not there", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // These are the post's comments as the server knows them before the new one; the look-up later
    // reads the list set further down.
    serveComments(post120()["commlist"]);
    showFeed();
    // The gate holds the answer back so that the connection can be ended while the request is
    // still open.
    auto gate = std::make_shared<testing_support::ReplyGate>();
    server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "1300"}}).heldBy(gate));
    // Requests from the earlier round are still counted, so the wait below looks for one more than
    // before.
    const auto before = server.requestsTo(kCommentRoute).size();
    writeComment("很有启发");
    send();
    harness.advance(0.25);
    // The request must have reached the server before the session ends, otherwise the case would
    // be a comment that never left.
    ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kCommentRoute).size() == before + 1; }));
    // Ending the session before the gate opens keeps the answer from reaching the app, which then
    // cannot know whether the comment was taken.
    net::HttpClient::shared().endSession();
    gate->open();
    // Dropping the feed plays the end of the run: whatever is offered next must have been kept
    // outside this view.
    feed->removeFromSuperview();
    feed.reset();
    harness.advance(1);

    base::Value comments = post120()["commlist"];
    // In the taken case the server's list holds a comment with the same author and text, by which
    // the new feed can tell that it arrived.
    if (c.taken) comments.push_back(comment("1300", kPid, "王示例", "很有启发"));
    serveComments(comments);
    showFeed();
    tapBar("120", 1002);
    land();
    // Taken leaves the field empty; not there puts the text back for another try, in both cases
    // without an alert.
    EXPECT_EQ(feed->commitTf()->text(), c.taken ? "" : "很有启发");
    EXPECT_TRUE(harness.alerts().empty());
    if (!c.taken) {
      ASSERT_TRUE(feed->commitTf()->replaceText(""));
    }
    feed->scrollViewWillBeginDecelerating(*feed->YTableView());
    feed->removeFromSuperview();
    feed.reset();
  }
}

TEST_F(CircleActionsTest, ACommentWrittenUpToTheReturnKeyGoesOutWithoutItsLineBreak) {
  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "1300"}}));
  showFeed();
  // Opens the bar with an empty field, so that what is typed next is all it holds.
  writeComment("");
  ASSERT_TRUE(feed->commitTf()->becomeFirstResponder());
  // Typed through the harness and not with setText, so that the return key takes the same way into
  // the field as the letters.
  ASSERT_TRUE(harness.type("很有启发")) << harness.lastError();
  ASSERT_TRUE(harness.type("\n")) << "the return key: " << harness.lastError();
  ASSERT_EQ(feed->commitTf()->text(), "很有启发\n") << "the return key writes a line break";
  send();
  harness.advance(0.25);
  land();
  const auto sent = server.requestsTo(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("content"), "很有启发");
  EXPECT_EQ(post("120").commlist.back().content, "很有启发") << "the row shows what went out";
}

TEST_F(CircleActionsTest, TheCommentKeepsTheTextAndTargetOfItsSendTap) {
  // An answer that takes 0.3 seconds leaves time, after the request has gone out, to begin a reply
  // while the first comment is still open.
  server.on(kCommentRoute, [] {
    FakeReply slow = FakeReply::json({{"code", 0}, {"commentid", "1300"}});
    slow.delay = 0.3;
    return slow;
  }());
  showFeed();
  writeComment("第一句");
  send();
  // Past the 0.2 seconds before the send but short of the answer, so the reply below starts
  // between the two.
  harness.advance(0.25);
  // A reply begun meanwhile to 王芳's comment.
  ASSERT_TRUE(harness.tap(row("120")->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1))));
  EXPECT_EQ(feed->commitTf()->placeholder(), "  回复王芳");
  feed->commitTf()->setText("第二句");
  land();
  const RelaNameMode& shown = post("120");
  // The row must show the text and target held at the send tap; reading the field when the answer
  // arrives would give the second text and 王芳 as its target.
  EXPECT_EQ(shown.commlist.back().content, "第一句");
  EXPECT_EQ(shown.commlist.back().touser.userid, "");
}

TEST_F(CircleActionsTest, ACommentStartedOnAnotherPostBeforeTheSendFiresLeavesTheSentOneAlone) {
  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "1300"}}));
  showFeed();
  writeComment("第一句");
  send();
  harness.advance(0.1);
  // Within the 0.2 seconds before the send, a comment on the doctor's own post begins.
  tapBar("119", 1002);
  feed->commitTf()->setText("给义诊记");
  // 0.1 before and 0.2 now make 0.3 seconds since the tap, so the send fires while the bar already
  // belongs to post 119.
  harness.advance(0.2);
  land();
  const auto sent = server.requestsTo(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("dynamicid"), "120");
  EXPECT_EQ(sent[0].param("content"), "第一句");
  EXPECT_EQ(post("120").commlist.back().content, "第一句");
  // Post 119 only had its text begun, not sent, so nothing may be added there.
  EXPECT_TRUE(post("119").commlist.empty());
}

TEST_F(CircleActionsTest, AnOwnCommentIsDeletedAfterItsPromptAnotherIsAnswered) {
  server.on(kCommentDelRoute, FakeReply::json({{"code", 0}}));
  showFeed();
  auto inline_ = row("120")->tableView();
  // Comment i is at row i + 1 of the inner table: 1202, the doctor's own, is row 2, and 1201 from
  // 王芳 is row 1.
  ASSERT_TRUE(harness.tap(inline_->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 2))));
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts()[0]->message(), "是否要删除您发表的这条评论");
  harness.pressAlertButton("取消");
  EXPECT_TRUE(server.requestsTo(kCommentDelRoute).empty());
  // The row is looked up again instead of using the table kept from before the alert.
  ASSERT_TRUE(harness.tap(row("120")->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 2))));
  harness.pressAlertButton("删除");
  land();
  ASSERT_EQ(server.requestsTo(kCommentDelRoute).size(), 1u);
  EXPECT_EQ(server.requestsTo(kCommentDelRoute)[0].param("id"), "1202");
  EXPECT_EQ(post("120").commlist.size(), 1u);
  // The count drops from 2 to 1 together with the list.
  EXPECT_EQ(post("120").commentNum, "1");

  ASSERT_TRUE(harness.tap(row("120")->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1))));
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_EQ(feed->commitTf()->placeholder(), "  回复王芳");
  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "1301"}}));
  feed->commitTf()->setText("谢谢");
  send();
  harness.advance(0.25);
  land();
  const auto sent = server.requestsTo(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u);
  // A reply names both the person and the comment it answers; a comment on the post itself sends
  // an empty touserid.
  EXPECT_EQ(sent[0].param("touserid"), "10002");
  EXPECT_EQ(sent[0].param("commentid"), "1201");
  EXPECT_EQ(post("120").commlist.back().touser.nickname, "王芳");
}

TEST_F(CircleActionsTest, ACommentWithoutAServerIdIsNeitherAnsweredNorDeleted) {
  base::Value odd = post120();
  // Index 1 is the doctor's own comment, which with a numeric id would bring up the delete prompt;
  // "x1" must bring up neither the prompt nor the comment bar.
  odd["commlist"][1]["id"] = "x1";
  server.on(kListRoute, FakeReply::json(page({odd})));
  showFeed();
  ASSERT_TRUE(harness.tap(row("120")->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 2))));
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_FALSE(feed->commitView());
}

TEST_F(CircleActionsTest, ALateAnswerAfterAReloadReachesItsPostOrIsDropped) {
  server.on(kCommentRoute, [] {
    FakeReply slow = FakeReply::json({{"code", 0}, {"commentid", "1300"}});
    // The request leaves at 0.2 seconds and its answer takes 0.5 more, which leaves room for a
    // reload in between.
    slow.delay = 0.5;
    return slow;
  }());
  showFeed();
  writeComment("晚到的评论");
  send();
  harness.advance(0.25);
  // The list comes back in another order before the answer.
  feed->setPageOne(1);
  server.on(kListRoute, FakeReply::json(page({post119(), post120()})));
  feed->requestConnection();
  land();
  // Post 120 has moved from first to second, so the answer must find it by id; by position it
  // would land on 119.
  EXPECT_EQ(post("120").commlist.back().content, "晚到的评论");
  EXPECT_TRUE(post("119").commlist.empty());

  writeComment("又一句");
  send();
  harness.advance(0.25);
  // This time the reload no longer contains the post being commented on, so the late answer has no
  // row to go to.
  server.on(kListRoute, FakeReply::json(page({post119()})));
  feed->setPageOne(1);
  feed->requestConnection();
  land();
  ASSERT_EQ(feed->rows().size(), 1u) << "the post has gone: the answer is dropped";
  EXPECT_TRUE(post("119").commlist.empty());
}

// ---- Posts ----

TEST_F(CircleActionsTest, TheMarkerDeletesTheOwnPostOrAsksTheAuthorForFriendship) {
  server.on(kDynamicDelRoute, FakeReply::json({{"code", 0}}));
  showFeed();
  // The same button has two meanings: on the doctor's own post it asks to delete, on another's it
  // starts a friend request.
  ASSERT_TRUE(harness.tap(row("119")->addFriendBtn()));
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts()[0]->message(), "是否要删除这条动态？");
  harness.pressAlertButton("删除");
  land();
  EXPECT_EQ(server.requestsTo(kDynamicDelRoute).at(0).param("dynamicid"), "119");
  EXPECT_EQ(feed->rows().size(), 1u);

  const std::size_t before = eventCount();
  ASSERT_TRUE(harness.tap(row("120")->addFriendBtn()));
  land();
  EXPECT_TRUE(harness.alerts().empty());
  // A request from a row logs two events, where the same request from the strip logs one.
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"yqListAddf", "yqRecomAddfriends"}));
}

TEST_F(CircleActionsTest, AVisitorsMarkerTapAsksForTheLogIn) {
  signIn(visitor());
  showFeed();
  int logins = 0;
  auto token = base::NotificationCenter::defaultCenter().addObserver("login", [&](const base::Notification&) { ++logins; });
  ASSERT_TRUE(harness.tap(row("120")->addFriendBtn()));
  EXPECT_EQ(logins, 1);
  // The observer refers to the local counter, so it is removed before that goes out of scope.
  base::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(CircleActionsTest, ALinkCardOpensOnlyAWebAddressAndTheFoldButtonTurnsTheText) {
  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "https://example.org/a.html"}) {
    SCOPED_TRACE(link);
    base::Value linked = post120();
    linked["share"] = {{"share_title", "共识"}, {"share_link", link}, {"share_img", ""}};
    server.on(kListRoute, FakeReply::json(page({linked})));
    showFeed();
    row("120")->tapClick();
    land();
    // Only the https link may leave the feed; for the other two the holder must still be on top.
    EXPECT_EQ(harness.topViewController() != holder, std::string(link).starts_with("https:"));
  }
  std::string longText;
  // Twenty repeats make the text long enough for the row to have its fold button.
  for (int i = 0; i < 20; ++i) longText += "很长的一段文字，写满了好几行。";
  base::Value folded = post120();
  folded["content"] = longText;
  server.on(kListRoute, FakeReply::json(page({folded})));
  showFeed();
  ASSERT_TRUE(row("120")->allTextButton());
  row("120")->ScanAllTextbtnClick();
  EXPECT_TRUE(post("120").isShow);
  row("120")->ScanAllTextbtnClick();
  EXPECT_FALSE(post("120").isShow);
}

TEST_F(CircleActionsTest, FoldingAndAPictureTap) {
  base::Value pictured = post120();
  pictured["imgs"] = {"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/b.png", "http://127.0.0.1:9/c.png"};
  // Four thumbnails for three pictures, so the last one has nothing to open.
  pictured["minimgs"] = {"http://127.0.0.1:9/a-s.png", "http://127.0.0.1:9/b-s.png", "http://127.0.0.1:9/c-s.png",
                         "http://127.0.0.1:9/d-s.png"};
  server.on(kListRoute, FakeReply::json(page({pictured})));
  showFeed();
  // The tag is the thumbnail's place times 1000: 4000 is the fourth, which has no picture, and
  // 3000 is the third, item 2 in the browser.
  row("120")->imageTapAction(4000);
  EXPECT_TRUE(harness.presentedControllers().empty()) << "a thumbnail without its picture opens nothing";
  row("120")->imageTapAction(3000);
  harness.advance(1);
  ASSERT_EQ(harness.presentedControllers().size(), 1u);
  auto browser = std::dynamic_pointer_cast<PickerBrowserViewController>(harness.presentedControllers()[0]);
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->currentIndexPath().item(), 2);
}

// What the feeds ask their screen to open.
struct Opened : relaNameViewDelegate, NOrelaNameViewDelegate {
  // Both feeds report into this one list, and the prefix tells an anonymous post from a named one
  // with the same id.
  std::vector<std::string> details;
  void goDeatilViewControllerForRelaNameDetailView(const RelaNameMode& post) override { details.push_back(post.id); }
  void goDeatilViewControllerForFalseRelaNameDetailView(const RelaNameMode& post) override {
    details.push_back("anonymous " + post.id);
  }
};

TEST_F(CircleActionsTest, RowTapsOpenThePostsPageButNotOfflineNorTheStrip) {
  auto opened = std::make_shared<Opened>();
  showFeed();
  feed->setDelegate(opened);
  auto& table = *feed->YTableView();
  feed->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 0));
  // Row 0 is the strip and reports nothing; row 2 is the second post, 119. Row 1 is tried offline
  // below and so adds nothing either.
  feed->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 2));
  base::Reachability::shared().setOverride(base::Reachability::Status::notReachable);
  feed->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 1));
  EXPECT_EQ(harness.briefMessages().back(), "网络异常，请检查网络连接");
  EXPECT_EQ(opened->details, (std::vector<std::string>{"119"}));
  base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);

  auto anonymous = NoRelaNameView::create({0, 0, 375, 667});
  anonymous->setDelegate(opened);
  holder->view()->addSubview(anonymous);
  land();
  // The anonymous feed has no strip, so its rows match the posts directly: row 1 is 119 and row 0
  // is 120.
  anonymous->didSelectRowAtIndexPath(*anonymous->tableViewFalseRelaName(), ui::IndexPath::forRow(0, 1));
  auto cell = std::dynamic_pointer_cast<FalseRelaNameTableViewCell>(
      anonymous->tableViewFalseRelaName()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(harness.tap(cell->bar().commmitButton)) << harness.lastError();
  EXPECT_EQ(opened->details, (std::vector<std::string>{"119", "anonymous 119", "anonymous 120"}))
      << "the anonymous comment button opens the page";
}

// ---- The anonymous feed ----

TEST_F(CircleActionsTest, AnAnonymousPraiseGoesOutFromTheRowAsType2) {
  holder = ui::ViewController::create();
  host(holder);
  auto anonymous = NoRelaNameView::create({0, 0, 375, 667});
  holder->view()->addSubview(anonymous);
  land();
  auto cell = std::dynamic_pointer_cast<FalseRelaNameTableViewCell>(
      anonymous->tableViewFalseRelaName()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(harness.tap(cell->bar().praButton));
  // Enough for the held tap to fire, but the answer is not awaited, so the flag below was turned
  // ahead of it.
  harness.advance(0.3);
  EXPECT_EQ(anonymous->rows()[0].is_praise, "1") << "at once";
  land();
  const auto sent = server.requestsTo(kPraiseRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("type"), "2");
  EXPECT_EQ(sent[0].param("commentid"), "0");
  // The parts are joined without separators: the doctor's id, the author's 10001, comment 0 and
  // post 120, so the text ends in "100010120".
  EXPECT_EQ(sent[0].param("bind"), std::string(kPid) + "10001" + "0" + "120");

  // The account changes while the feed stays up, so the check for a visitor has to happen at the
  // tap, not when the feed is built.
  signIn(visitor());
  cell = std::dynamic_pointer_cast<FalseRelaNameTableViewCell>(
      anonymous->tableViewFalseRelaName()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  int logins = 0;
  auto token = base::NotificationCenter::defaultCenter().addObserver("login", [&](const base::Notification&) { ++logins; });
  ASSERT_TRUE(harness.tap(cell->bar().praButton));
  // Waits out the delay before a send, so a praise wrongly held for the visitor would be counted
  // below.
  harness.advance(0.3);
  land();
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(server.requestsTo(kPraiseRoute).size(), 1u) << "a visitor sends nothing";
  base::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace circle_test
