// The anonymous post's page over a fake server: its comment bar, the header's buttons and
// the send button with their checks, comments and answers under the doctor's anonymous
// identity, own comments deleted by id, the share of a post's page (both pages share it the
// same way), pictures, the keyboard and the input's growth, and what bad replies do.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Circle/BoolEstance.h"
#include "Circle/FalseReDetailViewController.h"
#include "Circle/PhotoContainer.h"
#include "Circle/PhotoView.h"
#include "Circle/RelaNameDetailViewController.h"
#include "CircleFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/BasicViewController.h"
#include "Tool/PickerBrowserViewController.h"
#include "Tool/PlaceholderTextView.h"
#include "services/Share.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;

// The signed-in doctor's identity in the post.
constexpr const char* kAnonymousId = "90086";
// The server hands this name back beside kAnonymousId in the detail reply, and a comment sent from
// the page must show it as its author.
constexpr const char* kAnonymousName = "匿名医生086";

// Builds one comment as the service sends it, with the counts as strings. The empty touser makes
// it a plain comment; an answer would name the person answered there.
base::Value falseComment(const std::string& id, const std::string& userid, const std::string& nickname,
                    const std::string& text) {
  return {{"id", id},
          {"content", text},
          {"praisecount", "0"},
          {"is_praise", "0"},
          {"user", {{"userid", userid}, {"nickname", nickname}, {"photo", ""}}},
          {"touser", {{"userid", ""}, {"nickname", ""}}}};
}

// 匿名医生002's comment 11 and the doctor's own 12.
base::Value twoComments() {
  // The order matters: the tests tap by row, so row 0 has to stay someone else's comment and row 1
  // the doctor's own.
  base::Value list = base::Value::array();
  list.push_back(falseComment("11", "90002", "匿名医生002", "同感，今晚又是通宵。"));
  list.push_back(falseComment("12", kAnonymousId, kAnonymousName, "我也是"));
  return list;
}

// Builds the post around a comment list. commentNum is taken from the list's size, so
// twoComments() gives "2" and the header reads "(2)"; praiseNum starts at "1", from which the
// praise tests count. The url already has a query, so the share mark is joined to it with "&".
// There are no minimgs here; tests that need pictures add them.
base::Value falsePost(const base::Value& commlist) {
  return {{"id", "212"},
          {"userid", "10001"},
          {"nickname", "匿名医生001"},
          {"content", "夜班第三天，咖啡已经不管用了。"},
          {"createtime", "2026-03-14 09:00"},
          {"praiseNum", "1"},
          {"commentNum", std::to_string(commlist.size())},
          {"is_praise", "0"},
          {"url", "http://h/p?id=212"},
          {"praiselist", base::Value::array()},
          {"commlist", commlist}};
}

// The anonymous identity stands beside data and not inside it, so a test can take it away with
// erase("user") and leave the post whole.
base::Value detailReply(const base::Value& data) {
  return {{"code", 0},
          {"msg", ""},
          {"data", data},
          {"user", {{"userid", kAnonymousId}, {"nickname", kAnonymousName}, {"photo", "http://h/n.png"}}}};
}

// A further page of comments has its list at the top level, unlike the detail, where commlist lies
// inside data.
base::Value falseCommentPage(const base::Value& list) { return {{"code", 0}, {"msg", ""}, {"list", list}}; }

// Holds one anonymous page at a time over a server that answers with success by default. A test
// changes a route with server.on() before the request it is meant for, then drives the page
// through press(), send() and tapRow(), which call the page's own handlers instead of going
// through touches.
class FalseReDetailViewControllerTest : public CircleTest {
 protected:
  // Made by open() or by the test itself; the helpers below use it without a null check, so the
  // page must exist before they are called.
  std::shared_ptr<FalseReDetailViewController> screen;

  FalseReDetailViewControllerTest() {
    // The doctor is signed in before a page is made. Tests for visitors call signIn() again,
    // before or after open(), depending on which moment they check.
    signIn({{"pid", kPid}, {"isdoctor", 1}, {"isjob", "1"}, {"realname", "王示例"}});
    server.on(kDetailRoute, FakeReply::json(detailReply(falsePost(twoComments()))));
    // An empty page by default, so a pull brings no comments unless the test sets its own.
    server.on(kPageRoute, FakeReply::json(falseCommentPage(base::Value::array())));
    server.on(kPraiseRoute, FakeReply::json({{"code", 0}}));
    // 77 becomes the id of the comment the page adds after a successful send; the tests look for
    // it at the end of the list.
    server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "77"}}));
    server.on(kCommentDelRoute, FakeReply::json({{"code", 0}}));
  }

  // Opens post 212 and waits until its reply is in, so the model can be read straight afterwards.
  // The mode and the hand-back go in before host(), because the page loads with them. The author
  // is the one in the opening record and is separate from the userid in the server's reply; an
  // empty block stands for a page opened without a hand-back.
  void open(const std::string& author = "10001", FalseReDetailViewController::DeleteBlock block = {}) {
    screen = AllocDeallocViewController::create<FalseReDetailViewController>();
    RelaNameMode mode;
    mode.id = "212";
    mode.userid = author;
    screen->setMode(mode);
    screen->setDeleteSecond(std::move(block));
    host(screen);
    land();
  }
  ui::TableView& table() { return *screen->TBTableView(); }
  // A header or bar button by its tag, as the screen's view holds it now.
  void press(int tag) {
    ui::Button button;
    button.setTag(tag);
    screen->btnClickAction(button);
  }
  // Sending is put off by kActionDelay after the press, so the clock is moved a little past it
  // before land(); without that step no request would have gone out yet.
  void send(const std::string& text) {
    screen->commitTf()->setText(text);
    press(10001);
    harness.advance(FalseReDetailViewController::kActionDelay + 0.05);
    land();
  }
  // Calls the table's delegate directly, so a row can be chosen wherever it lies on the screen.
  void tapRow(int row) { table().tableDelegate()->didSelectRowAtIndexPath(table(), ui::IndexPath::forRow(row, 0)); }
  std::vector<std::string> commentIds() {
    std::vector<std::string> ids;
    for (const auto& one : screen->model().commlist) ids.push_back(one.id);
    return ids;
  }
  // Only the reachability answer changes: the fake server still replies, so a request that skips
  // the network test gets through. The override stays until it is set again.
  void offline() { base::Reachability::shared().setOverride(base::Reachability::Status::notReachable); }
  bool placeholderShown() {
    return static_cast<bool>(screen->view()->viewWithTag(BasicViewController::kNetworkErrorTag));
  }
};

TEST_F(FalseReDetailViewControllerTest, TheCommentBarStandsUnderTheTableAndTheHeaderButtonsHaveTheirNames) {
  open();
  const ui::Rect screenBounds = ui::Screen::main().bounds();
  // The bar's top is 106 points above the screen's bottom and the bar is 43 high, so its lower
  // edge stands 63 points above the bottom.
  EXPECT_EQ(screen->commitView()->frame(), (ui::Rect{0, screenBounds.height() - 106, screenBounds.width(), 43}));
  EXPECT_EQ(screen->commitTf()->placeholder(), "  请输入您的评论");
  auto sendButton = harness.findTag(10001);
  ASSERT_TRUE(sendButton);
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(sendButton)->titleForState(ui::Control::Normal), "评论");
  for (const char* label : {"点赞", "评论", "分享"}) EXPECT_TRUE(harness.find(label)) << label;
  // The numbers come from the post: praiseNum "1" and commentNum "2", the size of twoComments().
  EXPECT_TRUE(harness.shows("(1)"));
  EXPECT_TRUE(harness.shows("(2)"));
}

// Each case breaks at most one condition, so the outcome shows which test the button made: the
// network message when offline, the log-in for a visitor. The tags are 1001 for praise, 1002 for
// comment, 1003 for share and 10001 for send.
TEST_F(FalseReDetailViewControllerTest, TheButtonsTestTheNetworkAndTheVisitorFirst) {
  struct Case {
    int tag;
    bool online;
    bool signedIn;
    bool networkMessage;
    bool login;
  } cases[] = {
      // Praise goes without the network test.
      {1001, false, true, false, false}, {1001, true, false, false, true},
      {1002, false, true, true, false},  {1002, true, false, false, true},
      {1003, false, true, true, false},  {10001, false, true, true, false},
      {10001, true, false, false, true},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    base::Reachability::shared().setOverride(c.online ? base::Reachability::Status::reachableViaWiFi
                                                      : base::Reachability::Status::notReachable);
    signIn(c.signedIn ? base::Value{{"pid", kPid}, {"isdoctor", 1}} : visitor());
    // Messages pile up over the cases, so a case counts as having shown one only if the number
    // grew and the last is the network text.
    const auto messages = harness.briefMessages().size();
    // With valid text in the input, a send can only be stopped by the network or the visitor test,
    // not by the check for empty text.
    screen->commitTf()->setText("写点什么");
    press(c.tag);
    harness.advance(1);
    land();
    EXPECT_EQ(harness.briefMessages().size() > messages && harness.briefMessages().back() == "网络异常，请检查网络连接",
              c.networkMessage);
    EXPECT_EQ(harness.presentedControllers().size(), c.login ? 1u : 0u);
    // The log-in has to go before the next case, or it would be counted there as well.
    for (const auto& presented : harness.presentedControllers()) presented->dismissViewControllerAnimated(false);
    land();
  }
  EXPECT_TRUE(server.requestsTo(kCommentRoute).empty());
  EXPECT_TRUE(harness.sheets().empty());
  EXPECT_EQ(server.requestsTo(kPraiseRoute).size(), 1u) << "the offline praise only";
}

// The model changes before the server answers, and the answer only confirms or undoes it. Two
// presses 0.1 s apart count as one: praiseNum goes from "1" to "2". Had both counted, the second
// would have taken the praise back and left "1".
TEST_F(FalseReDetailViewControllerTest, PraiseShowsAtOnceGoesOutOnceForTwoQuickTapsAndTurnsBackWhenRefused) {
  open();
  press(1001);
  harness.advance(0.1);
  press(1001);
  harness.advance(0.25);
  // Read before land(), so this is the change made at once and not one brought by the reply.
  EXPECT_EQ(screen->model().praiseNum, "2");
  EXPECT_EQ(screen->model().is_praise, "1");
  land();
  const auto sent = server.requestsTo(kPraiseRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("commentid"), "0");
  EXPECT_EQ(sent[0].param("type"), "2");
  // The bind joins the signed-in id, the post's author, the comment id and the post id. The
  // comment id is "0" because the praise is for the post itself.
  EXPECT_EQ(sent[0].param("bind"), std::string(kPid) + "10001" + "0" + "212");
  EXPECT_TRUE(harness.findPicture("D赞.png"));

  server.on(kPraiseRoute, FakeReply::json({{"msg", "?"}}));
  // This press would take the praise back, from "2" to "1". The reply has no code, which counts as
  // a refusal, so both the number and is_praise return to what they were before the press.
  press(1001);
  harness.advance(0.25);
  land();
  EXPECT_EQ(screen->model().praiseNum, "2") << "a refusal turns it back";
  EXPECT_EQ(screen->model().is_praise, "1");
}

// What a tap does depends on whose comment the row holds: another's prepares an answer in the bar,
// the doctor's own asks about deletion. The network and the sign-in are tested before either.
TEST_F(FalseReDetailViewControllerTest, ARowTapPreparesAnAnswerOrOffersTheOwnCommentsDeletion) {
  open();
  tapRow(0);
  EXPECT_EQ(screen->commitTf()->placeholder(), "  回复匿名医生002");
  EXPECT_TRUE(screen->isComment());
  EXPECT_TRUE(screen->commitTf()->isFirstResponder());
  EXPECT_TRUE(harness.alerts().empty());

  tapRow(1);
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts().back()->message(), "是否要删除您发表的这条评论");
  // Cancelling must leave the server untouched; the request belongs to the other button alone.
  ASSERT_TRUE(harness.pressAlertButton("取消"));
  land();
  EXPECT_TRUE(server.requestsTo(kCommentDelRoute).empty());

  offline();
  tapRow(0);
  EXPECT_EQ(harness.briefMessages().back(), "网络异常，请检查网络连接");
  base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
  // Signing out while the page is open shows that the sign-in is tested at the tap and not
  // remembered from the load.
  signIn(visitor());
  tapRow(0);
  EXPECT_EQ(harness.presentedControllers().size(), 1u) << "the log-in";
  EXPECT_TRUE(harness.alerts().empty());
}

// The comment is sent under the anonymous identity from the detail reply, not under the doctor's
// own pid. Once the reply is in, the page adds the row itself from that identity, the sent text
// and the returned id, without loading the list again.
TEST_F(FalseReDetailViewControllerTest, APlainCommentGoesOutUnderTheIdentityAndShowsLast) {
  open();
  screen->commitTf()->setText("坚持住");
  press(10001);
  // The input changes before the step runs; what stands at the step goes out.
  screen->commitTf()->setText("坚持住！");
  harness.advance(0.25);
  land();
  const auto sent = server.requestsTo(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("userid"), kAnonymousId);
  EXPECT_EQ(sent[0].param("touserid"), "");
  EXPECT_EQ(sent[0].param("dynamicid"), "212");
  EXPECT_EQ(sent[0].param("content"), "坚持住！");
  EXPECT_EQ(sent[0].param("commentid"), "");
  EXPECT_EQ(sent[0].param("type"), "2");
  // For a plain comment the bind is the anonymous id and the post id; with an answer the id of the
  // person answered stands between them.
  EXPECT_EQ(sent[0].param("bind"), std::string(kAnonymousId) + "212");
  EXPECT_EQ(commentIds(), (std::vector<std::string>{"11", "12", "77"}));
  const auto& made = screen->model().commlist.back();
  EXPECT_EQ(made.content, "坚持住！");
  EXPECT_EQ(made.user.nickname, kAnonymousName);
  EXPECT_EQ(made.user.photo, "http://h/n.png");
  EXPECT_EQ(made.praisecount, "0");
  // The count goes up with the added row, from "2" to "3", and the header follows it.
  EXPECT_EQ(screen->model().commentNum, "3");
  EXPECT_EQ(screen->commitTf()->text(), "");
  EXPECT_FALSE(screen->commitTf()->isFirstResponder());
  EXPECT_TRUE(harness.shows("(3)"));
}

// A comment the service refuses is told on the page, in its own words where it gave some; the
// text stays in the bar.
TEST_F(FalseReDetailViewControllerTest, ARefusedCommentIsTold) {
  // The first reply has words of its own and they are shown; the second has only a code, so the
  // page falls back to its standard text.
  const struct {
    base::Value reply;
    const char* told;
  } cases[] = {
      {{{"code", 2}, {"msg", "该动态已删除"}}, "该动态已删除"},
      {{{"code", 2}}, "评论失败"},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    server.on(kCommentRoute, FakeReply::json(c.reply));
    send("坚持住");
    EXPECT_EQ(takeAlert(), c.told);
    // The text may only be cleared after a success, so the writer can send it again without typing
    // it anew.
    EXPECT_EQ(screen->commitTf()->text(), "坚持住");
    EXPECT_EQ(commentIds(), (std::vector<std::string>{"11", "12"})) << "nothing added";
  }
}

// An anonymous comment whose answer never came is looked up in the post's comments under the
// identity it went out with: one of that identity's with its words after the mark is the one the
// service took.
TEST_F(FalseReDetailViewControllerTest, ACommentTakenAfterTheTimeOutIsNotOfferedOnceThePostsCommentsShowIt) {
  // The post's comments as they look once the service has taken the text: 77 is new beside 11 and
  // 12, and by decides under whose identity it stands.
  const auto thread = [](const std::string& by) {
    base::Value comments = twoComments();
    comments.push_back({{"id", "77"},
                        {"content", "坚持住"},
                        {"user", {{"userid", by}, {"nickname", "匿名"}}},
                        {"touser", {{"userid", ""}, {"nickname", ""}}}});
    return comments;
  };
  // The two cases differ only in the author of comment 77. Under the sender's identity the text
  // counts as delivered and the input stays empty; under another's the same words prove nothing,
  // so the text is offered again.
  const struct {
    const char* name;
    base::Value comments;
    bool offered;
  } cases[] = {{"under its identity", thread(kAnonymousId), false}, {"under another", thread("10002"), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serveComments(twoComments());
    open();
    // The gate holds the reply back, so the server has the comment while the page still waits for
    // its answer.
    auto gate = std::make_shared<testing_support::ReplyGate>();
    server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "77"}}).heldBy(gate));
    // The server keeps the requests of the earlier case, so the wait below looks for one more than
    // before instead of for the first.
    const auto before = server.requestsTo(kCommentRoute).size();
    screen->commitTf()->setText("坚持住");
    press(10001);
    harness.advance(FalseReDetailViewController::kActionDelay + 0.05);
    ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kCommentRoute).size() == before + 1; }));
    // The session has to end before the gate opens. The other way round the answer could reach the
    // page, and the comment would simply have succeeded.
    net::HttpClient::shared().endSession();
    gate->open();
    navigation->popViewControllerAnimated(false);
    // Letting go of the old page makes sure the text found later comes from a newly opened one and
    // not from an input that was still alive.
    screen.reset();
    harness.advance(1);
    serveComments(c.comments);
    open();
    EXPECT_EQ(screen->commitTf()->text(), c.offered ? "坚持住" : "");
    EXPECT_TRUE(harness.alerts().empty());
    if (c.offered) {
      ASSERT_TRUE(screen->commitTf()->replaceText(""));
    }
    navigation->popViewControllerAnimated(false);
    screen.reset();
    harness.advance(1);
  }
}

// Blanks and line breaks are cut at both ends when the comment is sent, not while it is written.
// The full-width space U+3000 in front goes as well as the ordinary space and the return behind.
TEST_F(FalseReDetailViewControllerTest, ACommentWrittenUpToTheReturnKeyGoesOutWithoutItsLineBreak) {
  open();
  // The typing goes to the input that has the focus, so it must have it first.
  ASSERT_TRUE(screen->commitTf()->becomeFirstResponder());
  ASSERT_TRUE(harness.type("\u3000坚持住 ")) << harness.lastError();
  ASSERT_TRUE(harness.type("\n")) << "the return key: " << harness.lastError();
  // The input still holds everything as typed, which shows that the trimming below belongs to the
  // send.
  ASSERT_EQ(screen->commitTf()->text(), "\u3000坚持住 \n");
  press(10001);
  harness.advance(0.25);
  land();
  const auto sent = server.requestsTo(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("content"), "坚持住");
  EXPECT_EQ(screen->model().commlist.back().content, "坚持住") << "the row shows what went out";
}

// A prepared answer lasts until it is sent or the comment button is pressed. While it lasts, the
// request carries the comment's id and its author's; afterwards both are empty and the placeholder
// is the plain one again.
TEST_F(FalseReDetailViewControllerTest, AnAnswerNamesTheCommentAndItsAuthorUntilTheCommentButton) {
  open();
  tapRow(0);
  send("已查");
  auto sent = server.requestsTo(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("userid"), kAnonymousId);
  EXPECT_EQ(sent[0].param("touserid"), "90002");
  EXPECT_EQ(sent[0].param("commentid"), "11");
  // The parts are the sender's anonymous id, the answered author's id and the post id, in this
  // order.
  EXPECT_EQ(sent[0].param("bind"), std::string(kAnonymousId) + "90002" + "212");
  EXPECT_EQ(screen->model().commlist.back().touser.nickname, "匿名医生002");
  EXPECT_FALSE(screen->isComment());
  EXPECT_EQ(screen->commitTf()->placeholder(), "  请输入您的评论");

  // The comment button turns a prepared answer into a comment on the post.
  tapRow(0);
  screen->commitTf()->setText("留着");
  // Only the target of the text is dropped here. The send that follows must go out with an empty
  // touserid and commentid, though it began as an answer.
  press(1002);
  EXPECT_FALSE(screen->isComment());
  EXPECT_EQ(screen->commitTf()->text(), "留着") << "the anonymous page keeps the text";
  EXPECT_EQ(screen->commitTf()->placeholder(), "  请输入您的评论");
  send("留着");
  EXPECT_EQ(server.requestsTo(kCommentRoute).back().param("touserid"), "");
  EXPECT_EQ(server.requestsTo(kCommentRoute).back().param("commentid"), "");
}

// The limit is 200, with a Chinese character counted as one and a Latin letter as half. So 200 of
// 字 or 400 of a pass, while 401 of a make 200.5 and are refused. The cut then goes by characters
// and not by that measure: 401 letters are left as 200, not as 400.
TEST_F(FalseReDetailViewControllerTest, TheSendChecksRunInOrder) {
  open();
  const std::string chinese200 = repeated("字", 200);
  struct Case {
    std::string text;
    // Whether a request must go out for this text.
    bool sent;
    // Whether an answer prepared before stays prepared.
    bool stillAnswering;
    // What stands in the input afterwards: nothing after a success, blanks as they were, and a
    // text that is too long cut to 200 characters.
    std::string left;
  } cases[] = {
      {"", false, false, ""},
      {"   ", false, true, "   "},
      {chinese200 + "字", false, true, chinese200},
      {std::string(401, 'a'), false, true, std::string(200, 'a')},
      {chinese200, true, false, ""},
      {std::string(400, 'a'), true, false, ""},
  };
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    // An answer is prepared anew for each case, to see whether the check lets it stand. Empty text
    // drops it, blanks and too long a text keep it, and a successful send ends it.
    tapRow(0);
    send(c.text);
    if (c.sent) ++sent;
    EXPECT_EQ(server.requestsTo(kCommentRoute).size(), sent);
    EXPECT_EQ(screen->isComment(), c.stillAnswering);
    EXPECT_EQ(screen->commitTf()->text(), c.left);
    if (!c.sent && !c.text.empty()) {
      // size() counts bytes. The three blanks are 3 bytes long and get the message about empty
      // content; the other refused texts are far longer and get the one about the length.
      EXPECT_EQ(harness.briefMessages().back(), c.text.size() > 3 ? "请输入0~200字" : "评论内容不能为空");
    }
  }
}

// The identity to write under comes with the detail reply. Without its user object neither a plain
// comment nor an answer may reach the server, even though the post itself has loaded.
TEST_F(FalseReDetailViewControllerTest, ASendBeforeTheIdentityHasArrivedIsRefused) {
  base::Value reply = detailReply(falsePost(twoComments()));
  reply.erase("user");
  server.on(kDetailRoute, FakeReply::json(reply));
  open();
  send("有人吗");
  EXPECT_TRUE(server.requestsTo(kCommentRoute).empty());
  tapRow(0);
  send("回一句");
  EXPECT_TRUE(server.requestsTo(kCommentRoute).empty()) << "no author to write under";
}

// The row goes only after a successful answer, and it is looked up then by the comment's id. The
// list may have changed since the tap, so the row number from the tap must not be used.
TEST_F(FalseReDetailViewControllerTest, AnOwnCommentGoesByItsIdOnlyAfterTheServerDeletedIt) {
  open();
  // The flag lives in a shared object and may still be set from earlier, so it is cleared to make
  // the check below mean something.
  BoolEstance::sharedInstance()->setIsNiDelete(false);
  server.on(kCommentDelRoute, FakeReply::json({{"code", 1}, {"msg", "忙"}}));
  tapRow(1);
  ASSERT_TRUE(harness.pressAlertButton("删除"));
  EXPECT_TRUE(BoolEstance::sharedInstance()->isNiDelete()) << "set before the answer";
  land();
  const auto sent = server.requestsTo(kCommentDelRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("id"), "12");
  // Deletion goes out under the doctor's own pid, while writing a comment uses the anonymous id;
  // the bind is that pid and the comment's id.
  EXPECT_EQ(sent[0].param("userid"), kPid);
  EXPECT_EQ(sent[0].param("bind"), std::string(kPid) + "12");
  EXPECT_EQ(commentIds(), (std::vector<std::string>{"11", "12"})) << "refused: it stays";

  // A pull-down moves the comment before the answer comes: the chosen one goes.
  FakeReply slow = FakeReply::json({{"code", 0}});
  // The delay lets the pull-down's reply arrive before the deletion's.
  slow.delay = 0.3;
  server.on(kCommentDelRoute, slow);
  tapRow(1);
  ASSERT_TRUE(harness.pressAlertButton("删除"));
  // Comment 12 was in row 1 when it was chosen and is in row 0 after the pull. Removing row 1
  // would take away comment 13 instead.
  base::Value moved = base::Value::array();
  moved.push_back(falseComment("12", kAnonymousId, kAnonymousName, "我也是"));
  moved.push_back(falseComment("13", "90003", "匿名医生003", "新的"));
  server.on(kPageRoute, FakeReply::json(falseCommentPage(moved)));
  ASSERT_TRUE(table().refreshHeader()->pull());
  land();
  EXPECT_EQ(commentIds(), (std::vector<std::string>{"13"}));
  EXPECT_EQ(screen->model().commentNum, "1");

  // Gone already: nothing else goes.
  server.on(kCommentDelRoute, slow);
  // Brings comment 12 back into row 0, so that it can be chosen once more. The deletion is slow
  // again, and this time the next pull removes 12 before the answer comes.
  server.on(kPageRoute, FakeReply::json(falseCommentPage(moved)));
  ASSERT_TRUE(table().refreshHeader()->pull());
  land();
  tapRow(0);
  ASSERT_TRUE(harness.pressAlertButton("删除"));
  server.on(kPageRoute, FakeReply::json(falseCommentPage(base::Value::array({moved[1]}))));
  ASSERT_TRUE(table().refreshHeader()->pull());
  land();
  EXPECT_EQ(commentIds(), (std::vector<std::string>{"13"}));
  // No row was left to remove, so the count must not drop either; one step too many would make it
  // "0".
  EXPECT_EQ(screen->model().commentNum, "1");
}

// The detail is held back for 0.5 s and the footer pulled meanwhile, so the post's id can only
// come from the record the page was opened with. open() is not used because it would wait for the
// detail first.
TEST_F(FalseReDetailViewControllerTest, AnEarlyPullBindsTheOpeningRecordsId) {
  FakeReply slow = FakeReply::json(detailReply(falsePost(twoComments())));
  slow.delay = 0.5;
  server.on(kDetailRoute, slow);
  screen = AllocDeallocViewController::create<FalseReDetailViewController>();
  RelaNameMode mode;
  mode.id = "212";
  screen->setMode(mode);
  host(screen);
  ASSERT_TRUE(table().refreshFooter()->pull());
  land();
  const auto pages = server.requestsTo(kPageRoute);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].param("bind"), "212");
  EXPECT_EQ(pages[0].param("sign"), sign("212"));
}

// Adds the installed apps the share sheet needs, and a way to carry a share through to QQ and read
// what was posted.
class SharingTest : public FalseReDetailViewControllerTest {
 protected:
  std::shared_ptr<services::Share> share = services::Share::shared();
  SharingTest() {
    for (const char* app : {services::Share::kWechatApp, services::Share::kQQApp, services::Share::kSinaApp})
      share->setApplicationInstalled(app, true);
  }
  // The share that went to QQ from the sheet that opened.
  services::Share::Post shared() {
    // The sheet need not be there right after the press, so it is waited for. Exactly one is
    // expected: a sheet left over from an earlier share would keep this from holding.
    EXPECT_TRUE(harness.runUntil([&] { return harness.sheets().size() == 1; }));
    EXPECT_TRUE(harness.pressAlertButton("QQ"));
    land();
    return share->posts().back();
  }
};

// A title may measure 50, counted as for comments: 60 of a make 30 and stay whole, 101 of b make
// 50.5 and are cut to 50 characters. The emoji takes two UTF-16 units, the 50th and the 51st, so a
// cut at 50 would split it; the title ends before it, at 49. Empty content becomes two spaces.
TEST_F(SharingTest, AShareCutsTheTextAtAWholeCharacterByItsChineseLength) {
  const std::string emoji = "😀";
  struct Case {
    std::string content;
    std::string title;
  } cases[] = {
      {std::string(60, 'a'), std::string(60, 'a')},
      {std::string(101, 'b'), std::string(50, 'b')},
      {repeated("字", 51), repeated("字", 50)},
      {repeated("字", 50), repeated("字", 50)},
      {"", "  "},
      {repeated("字", 49) + emoji + "字字", repeated("字", 49)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    base::Value data = falsePost(twoComments());
    data["content"] = c.content;
    server.on(kDetailRoute, FakeReply::json(detailReply(data)));
    open();
    press(1003);
    const auto sent = shared();
    EXPECT_EQ(sent.content.title, c.title);
    // The text is the cut title followed by the post's address with the share mark.
    EXPECT_EQ(sent.content.text, c.title + "http://h/p?id=212&share=1");
    EXPECT_EQ(share->targetData("qq").title, c.title);
    navigation->popViewControllerAnimated(false);
    land();
  }
}

TEST_F(SharingTest, BothPagesShareTheFirstThumbnailOrTheDefaultIconAndKeepTheAddress) {
  open();
  // Sharing twice from the same page shows whether the mark gathers up. It is added to the address
  // that is sent and not to the model's, which is checked after the loop.
  for (int use = 0; use < 2; ++use) {
    const auto before = eventCount();
    screen->commitTf()->becomeFirstResponder();
    press(1003);
    EXPECT_FALSE(screen->commitTf()->isFirstResponder()) << "the keyboard goes down";
    const auto sent = shared();
    EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"yqListShare"}));
    EXPECT_EQ(sent.content.url, "http://h/p?id=212&share=1") << "one mark, however often";
    ASSERT_TRUE(sent.content.image);
    // The post has no thumbnails here, so the default icon is used.
    EXPECT_EQ(sent.content.image->name(), "default_share_icon.png");
  }
  EXPECT_EQ(screen->model().url, "http://h/p?id=212");

  // The real-name page shares the same way, with the first thumbnail.
  server.on("small1.png", FakeReply::text(ui::Image::withPixels(20, 10, std::vector<std::uint8_t>(20 * 10 * 4, 90))->pngData(),
                                          "image/png"));
  base::Value pictured = falsePost(twoComments());
  pictured["minimgs"] = {server.url("small1.png"), server.url("small2.png")};
  pictured["imgs"] = {server.url("big1.png"), server.url("big2.png")};
  server.on(kDetailRoute, FakeReply::json(detailReply(pictured)));
  auto realName = AllocDeallocViewController::create<RelaNameDetailViewController>();
  RelaNameMode mode;
  mode.id = "212";
  realName->setMode(mode);
  navigation->pushViewController(realName, false);
  land();
  realName->shareAction();
  auto sent = shared();
  ASSERT_TRUE(sent.content.image);
  // The size tells which picture was taken: the served small1.png is 20 by 10 pixels.
  EXPECT_EQ(sent.content.image->size(), (ui::Size{20, 10}));
  EXPECT_EQ(sent.content.text, "夜班第三天，咖啡已经不管用了。http://h/p?id=212&share=1");

  // A thumbnail that cannot be had leaves the share without a picture.
  pictured["minimgs"] = {"http://127.0.0.1:9/none.png"};
  server.on(kDetailRoute, FakeReply::json(detailReply(pictured)));
  // Loads the changed post into the page that is already open. The picture shared before must not
  // be used again for it.
  realName->requestConnection();
  land();
  realName->shareAction();
  sent = shared();
  EXPECT_FALSE(sent.content.image);
}

// There are six thumbnails but only five full pictures. A tap must check the list of full pictures
// and not that of the thumbnails, or the sixth would reach past its end.
TEST_F(FalseReDetailViewControllerTest, APictureOpensAtItsTileAndOneWithoutItsFullPictureOpensNothing) {
  base::Value pictured = falsePost(twoComments());
  base::Value small = base::Value::array();
  base::Value big = base::Value::array();
  for (int i = 1; i <= 6; ++i) {
    small.push_back("http://127.0.0.1:9/s" + std::to_string(i) + ".png");
    if (i <= 5) big.push_back("http://127.0.0.1:9/b" + std::to_string(i) + ".png");
  }
  pictured["minimgs"] = small;
  pictured["imgs"] = big;
  server.on(kDetailRoute, FakeReply::json(detailReply(pictured)));
  open();
  auto grid = harness.find<PhotoContainer>();
  ASSERT_TRUE(grid);
  // The grid has nine tiles whatever the number of pictures, so a tile alone does not mean there
  // is something to open.
  ASSERT_EQ(grid->tiles().size(), 9u);
  // Offline the anonymous page still opens its pictures.
  offline();
  ASSERT_TRUE(harness.tap(grid->tiles()[5]));
  harness.advance(1);
  EXPECT_TRUE(harness.presentedControllers().empty()) << "the sixth thumbnail has no full picture";
  ASSERT_TRUE(harness.tap(grid->tiles()[4]));
  harness.advance(1);
  ASSERT_EQ(harness.presentedControllers().size(), 1u);
  auto browser = std::dynamic_pointer_cast<PickerBrowserViewController>(harness.presentedControllers()[0]);
  ASSERT_TRUE(browser);
  // Items count from 0, so the fifth tile opens the browser at item 4.
  EXPECT_EQ(browser->currentIndexPath().item(), 4);
}

// The keyboard moves the bar by its transform, while the input's growth changes its frame, so the
// two do not disturb each other. The input grows to 70 points and then keeps that height even for
// a short text, until a comment is sent.
TEST_F(FalseReDetailViewControllerTest, TheKeyboardLiftsTheBarAndTheInputGrowsTo70PointsForGood) {
  open();
  screen->commitTf()->becomeFirstResponder();
  harness.advance(1);
  EXPECT_EQ(screen->commitView()->transform().ty, -ui::Keyboard::kHeight);
  screen->commitTf()->setText("一行");
  // The growth is worked out in this delegate method, so the test calls it after each setText().
  screen->textViewDidChange(*screen->commitTf());
  const ui::Rect oneLine = screen->commitView()->frame();
  EXPECT_LT(oneLine.height(), 80);
  screen->commitTf()->setText(repeated("一行\n", 3));
  screen->textViewDidChange(*screen->commitTf());
  const ui::Rect threeLines = screen->commitView()->frame();
  EXPECT_GT(threeLines.height(), oneLine.height());
  // The lower edges must agree: what the bar gains in height its top moves up.
  EXPECT_EQ(threeLines.y() + threeLines.height(), oneLine.y() + oneLine.height()) << "the bar grows upwards";
  screen->commitTf()->setText(repeated("很长的一行\n", 12));
  screen->textViewDidChange(*screen->commitTf());
  // The bar is 10 points higher than its input, here 80 to 70 and in the resting state 43 to 33.
  EXPECT_EQ(screen->commitView()->frame().height(), 80);
  EXPECT_EQ(screen->commitTf()->frame().height(), 70);
  screen->commitTf()->setText("短");
  screen->textViewDidChange(*screen->commitTf());
  EXPECT_EQ(screen->commitTf()->frame().height(), 70) << "fixed from then on";

  // A flick of the table takes the keyboard down.
  screen->scrollViewWillBeginDecelerating(table());
  harness.advance(1);
  EXPECT_FALSE(screen->commitTf()->isFirstResponder());
  // The lift is gone altogether, not merely reduced, so the bar is back where its frame puts it.
  EXPECT_TRUE(screen->commitView()->transform().isIdentity());

  // A sent comment puts the bar back.
  send("好");
  EXPECT_EQ(screen->commitView()->frame().height(), 43);
  EXPECT_EQ(screen->commitTf()->frame().height(), 33);
}

// Focus alone is enough to ask for the log-in: the visitor loses it again before anything is typed
// and does not have to press send first.
TEST_F(FalseReDetailViewControllerTest, AVisitorWhoStartsWritingGetsTheLogIn) {
  signIn(visitor());
  open();
  screen->commitTf()->becomeFirstResponder();
  harness.advance(1);
  EXPECT_FALSE(screen->commitTf()->isFirstResponder());
  EXPECT_EQ(harness.presentedControllers().size(), 1u);
}

// The page needs two things to offer the deletion: an opening record whose userid is the signed-in
// doctor's, and a block to hand the deleted post back to. The first opening has only the record
// and shows no button.
TEST_F(FalseReDetailViewControllerTest, TheOwnPostsDeletionIsOfferedOnlyWithAHandBack) {
  // The delete button carries the own-post tag.
  constexpr int kOwnPost = 20001;
  open(kPid);
  EXPECT_FALSE(harness.findTag(kOwnPost)) << "opened from a notice or a banner";
  navigation->popViewControllerAnimated(false);
  land();
  std::vector<std::string> handed;
  open(kPid, [&](const RelaNameMode& deleted) { handed.push_back(deleted.id); });
  auto remove = std::dynamic_pointer_cast<ui::Button>(harness.findTag(kOwnPost));
  ASSERT_TRUE(remove);
  EXPECT_EQ(remove->titleForState(ui::Control::Normal), "     删除");
  for (auto state : {ui::Control::Normal, ui::Control::Highlighted}) {
    ASSERT_TRUE(remove->backgroundImageForState(state));
    EXPECT_FALSE(remove->backgroundImageForState(state)->isEmpty()) << state;
  }
  // The header's top stands under the navigation bar, out of a finger's reach: pressed directly.
  remove->sendActionsForControlEvents(ui::Control::TouchUpInside);
  ASSERT_TRUE(harness.pressAlertButton("删除"));
  land();
  // The block gets the deleted post once, with the id it was opened by, and the page then leaves
  // the navigation stack.
  EXPECT_EQ(handed, (std::vector<std::string>{"212"}));
  EXPECT_NE(navigation->topViewController(), screen);
}

// ---- Bad replies ----

TEST_F(FalseReDetailViewControllerTest, ADetailWithoutAnObjectShowsThePlaceholderAndHidesTheBar) {
  // The code says success in all four replies, so it is not enough to go by: data may be absent, a
  // text, an array or null, and only an object can be shown.
  for (const base::Value& reply : {base::Value{{"code", 0}, {"msg", ""}},
                                   base::Value{{"code", 0}, {"data", "text"}},
                                   base::Value{{"code", 0}, {"data", base::Value::array()}},
                                   base::Value{{"code", 0}, {"data", nullptr}}}) {
    SCOPED_TRACE(reply.dump());
    server.on(kDetailRoute, FakeReply::json(reply));
    open();
    EXPECT_TRUE(placeholderShown());
    EXPECT_TRUE(table().isHidden());
    EXPECT_TRUE(screen->commitView()->isHidden());
    navigation->popViewControllerAnimated(false);
    land();
  }
}

// Entries that are not objects are dropped while the list is read, so rows follow the kept
// comments and not the places in the reply. Values of an unexpected kind inside a comment or the
// post do not cost the whole entry.
TEST_F(FalseReDetailViewControllerTest, OddEntriesAreSkippedAndOddValuesShownAsTheyCame) {
  base::Value list = twoComments();
  // A null in front moves the real comments along, which shows up any code that takes a row for a
  // place in the raw list.
  list.insert(list.begin(), nullptr);
  list.push_back("text");
  list.push_back(7);
  base::Value nulls = falseComment("14", "90004", "匿名医生004", "无人可答");
  nulls["user"] = nullptr;
  nulls["touser"] = nullptr;
  list.push_back(nulls);
  base::Value data = falsePost(list);
  data["praiseNum"] = "abc";
  server.on(kDetailRoute, FakeReply::json(detailReply(data)));
  open();
  EXPECT_EQ(commentIds(), (std::vector<std::string>{"11", "12", "14"}));
  EXPECT_TRUE(harness.shows("无人可答")) << "a comment without a user is shown plain";
  EXPECT_TRUE(harness.shows("(abc)"));
  press(1001);
  harness.advance(0.25);
  land();
  // "abc" counts as 0, and the praise adds one.
  EXPECT_EQ(screen->model().praiseNum, "1") << "a count that is no number counts from 0";

  // A page with nulls, texts and 5,000 comments, one of 100,000 characters.
  base::Value page = base::Value::array({nullptr, "text"});
  for (int i = 0; i < 5000; ++i) page.push_back(falseComment(std::to_string(1000 + i), "90002", "匿名医生002", "第"));
  // Places 0 and 1 hold the null and the text, so place 2 is the first real comment. It becomes
  // number 3 in the model, behind 11, 12 and 14.
  page[2]["content"] = std::string(100000, 'x');
  server.on(kPageRoute, FakeReply::json(falseCommentPage(page)));
  ASSERT_TRUE(table().refreshFooter()->pull());
  land();
  // The 3 comments already there and the 5,000 new ones; the null and the text add nothing.
  ASSERT_EQ(screen->model().commlist.size(), 5003u);
  EXPECT_EQ(screen->model().commlist[3].content.size(), 100000u);
  EXPECT_GT(*table().tableDelegate()->heightForRowAtIndexPath(table(), ui::IndexPath::forRow(3, 0)), 1000);
  EXPECT_EQ(screen->pageOne(), 3);
}

// Praise and deletion need numeric ids. With "abc" for the post and "c1" for the comment both are
// still displayed, but no request may leave.
TEST_F(FalseReDetailViewControllerTest, IdsThatAreNoNumbersAreShownButPraiseAndDeletionGoNowhere) {
  base::Value list = base::Value::array();
  list.push_back(falseComment("c1", kAnonymousId, kAnonymousName, "我的"));
  base::Value data = falsePost(list);
  data["id"] = "abc";
  server.on(kDetailRoute, FakeReply::json(detailReply(data)));
  open();
  EXPECT_TRUE(harness.shows("我的"));
  EXPECT_TRUE(harness.shows("夜班第三天，咖啡已经不管用了。"));
  press(1001);
  harness.advance(0.25);
  land();
  tapRow(0);
  // The comment is the doctor's own, so a numeric id would have brought the question about
  // deletion here.
  EXPECT_TRUE(harness.alerts().empty());
  ASSERT_TRUE(harness.tap(harness.findPicture("z.png")));
  land();
  EXPECT_TRUE(server.requestsTo(kPraiseRoute).empty());
  EXPECT_TRUE(server.requestsTo(kCommentDelRoute).empty());
  // The number must not have been raised in advance either, since no reply would come to put it
  // back.
  EXPECT_EQ(screen->model().praiseNum, "1");
}

}  // namespace
}  // namespace circle_test
