// A post's page: the real-name and the anonymous detail over a fake server: what they ask,
// the placeholder of a failed load and a kept post on a failed reload, comment pages by
// pull-up and pull-down, replies and own comments' deletions from the rows, praise turned
// over and back, and the hand-back of a deleted post.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Circle/FalseDetailCell.h"
#include "Circle/FalseReDetailViewController.h"
#include "Circle/RelaNameDetailHeaderView.h"
#include "Circle/RelaNameDetailViewController.h"
#include "CircleFixture.h"
#include "Tool/BasicViewController.h"
#include "Tool/PlaceholderTextView.h"
#include "support/BlankTexts.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;


// The counts and flags are texts, and both fields of touser are empty, so the comment answers no
// one.
base::Value detailComment(const std::string& id, const std::string& userid, const std::string& nickname,
                    const std::string& text, const std::string& praisecount = "0") {
  return {{"id", id},
          {"content", text},
          {"praisecount", praisecount},
          {"is_praise", "0"},
          {"user", {{"userid", userid}, {"nickname", nickname}}},
          {"touser", {{"userid", ""}, {"nickname", ""}}}};
}

// Ids run on from firstId: comments(2, 3) gives the ids 3 and 4 with the texts 第3条 and 第4条, so
// pages can be made to follow on or to overlap.
base::Value comments(int count, int firstId) {
  base::Value list = base::Value::array();
  for (int i = 0; i < count; ++i)
    list.push_back(detailComment(std::to_string(firstId + i), "10002", "王芳", "第" + std::to_string(firstId + i) + "条"));
  return list;
}

// The reply to the post's request. commentNum follows the list given, so comments(2, 1) yields
// "2". There are two user objects: the one inside data describes the post's writer, the one beside
// it the signed-in reader, whose nickname the anonymous page takes into niMode. Passing kPid as
// userid makes the post the reader's own.
base::Value detail(const base::Value& commlist, const std::string& userid = "10001") {
  base::Value data = {{"id", "120"},
                      {"userid", userid},
                      {"nickname", "李明"},
                      {"content", "心电图一例"},
                      {"createtime", "2026-03-14 09:30"},
                      {"praiseNum", "2"},
                      {"commentNum", std::to_string(commlist.size())},
                      {"is_praise", "0"},
                      {"is_doctor", "1"},
                      {"praiselist",
                       {{{"userid", "10002"}, {"nickname", "王芳"}}, {{"userid", "10003"}, {"nickname", "张伟"}}}},
                      {"commlist", commlist},
                      {"user", {{"userid", userid}, {"job", "主任医师"}}}};
  return {{"code", 0}, {"msg", ""}, {"data", data}, {"user", {{"userid", kPid}, {"nickname", "匿名医生086"}}}};
}

base::Value commentPage(const base::Value& list) { return {{"code", 0}, {"msg", ""}, {"list", list}}; }

class CircleDetailTest : public CircleTest {
 protected:
  std::shared_ptr<RelaNameDetailViewController> realName;
  std::shared_ptr<FalseReDetailViewController> anonymous;

  // Every test starts signed in, with a post of two comments and an empty next page. A reply set
  // later for the same route takes the place of the one given here, so a test sets its own before
  // the step that asks for it.
  CircleDetailTest() {
    signIn({{"pid", kPid}, {"isdoctor", 1}, {"isjob", "1"}, {"realname", "王示例"}});
    server.on(kDetailRoute, FakeReply::json(detail(comments(2, 1))));
    server.on(kPageRoute, FakeReply::json(commentPage(base::Value::array())));
    server.on(kPraiseRoute, FakeReply::json({{"code", 0}}));
  }

  static RelaNameMode opening(const std::string& userid = "") {
    RelaNameMode mode;
    mode.id = "120";
    mode.userid = userid;
    return mode;
  }
  // The post and the hand-back are set before the page is hosted, since hosting it sets off the
  // first load; land then lets the reply come in. Without a block the page gets an empty one.
  void showRealName(RelaNameDetailViewController::DeleteBlock block = {}) {
    realName = AllocDeallocViewController::create<RelaNameDetailViewController>();
    realName->setMode(opening());
    realName->setDeleteThisMe(std::move(block));
    host(realName);
    land();
  }
  void showAnonymous(const std::string& userid, FalseReDetailViewController::DeleteBlock block = {}) {
    anonymous = AllocDeallocViewController::create<FalseReDetailViewController>();
    anonymous->setMode(opening(userid));
    anonymous->setDeleteSecond(std::move(block));
    host(anonymous);
    land();
  }
  // An ASSERT leaves only the function it stands in, so after a refused pull land is skipped but
  // the calling test goes on with its next line.
  void pull(ui::TableView& table, bool down) {
    if (down)
      ASSERT_TRUE(table.refreshHeader()->pull());
    else
      ASSERT_TRUE(table.refreshFooter()->pull());
    land();
  }
  std::vector<std::string> commentIds(const RelaNameDetailMode& post) {
    std::vector<std::string> ids;
    for (const auto& one : post.commlist) ids.push_back(one.id);
    return ids;
  }
  bool placeholderShown(BasicViewController& screen) {
    return static_cast<bool>(screen.view()->viewWithTag(BasicViewController::kNetworkErrorTag));
  }
};

TEST_F(CircleDetailTest, TheRealNamePageAsksForThePostAndItsCommentPagesBoundAsTheServerWants) {
  showRealName();
  auto sent = server.requestsTo(kDetailRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("dynamicid"), "120");
  EXPECT_EQ(sent[0].param("userid"), kPid);
  EXPECT_EQ(sent[0].param("bind"), std::string(kPid) + "120");
  EXPECT_EQ(sent[0].param("sign"), sign(std::string(kPid) + "120"));
  // pageOne is the page a pull-up asks for next: 2 after the post, 3 once page 2 has come, and 2
  // again after a pull-down replaced the list with page 1.
  EXPECT_EQ(realName->pageOne(), 2) << "the first page comes with the post";
  EXPECT_EQ(commentIds(realName->model()), (std::vector<std::string>{"1", "2"}));

  server.on(kPageRoute, FakeReply::json(commentPage(comments(2, 3))));
  pull(*realName->TableView(), false);
  auto pages = server.requestsTo(kPageRoute);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].param("page"), "2");
  EXPECT_EQ(pages[0].param("bind"), "120") << "a comment page is bound to the post alone";
  EXPECT_EQ(pages[0].param("sign"), sign("120"));
  EXPECT_EQ(commentIds(realName->model()), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(realName->pageOne(), 3);

  // A pull-down asks page 1 again, which replaces every comment.
  server.on(kPageRoute, FakeReply::json(commentPage(comments(1, 9))));
  pull(*realName->TableView(), true);
  EXPECT_EQ(server.requestsTo(kPageRoute).back().param("page"), "1");
  EXPECT_EQ(commentIds(realName->model()), (std::vector<std::string>{"9"}));
  EXPECT_EQ(realName->pageOne(), 2);
}

// A comment sent before the page holding it has come shows once, where it was listed.
TEST_F(CircleDetailTest, ACommentSentBeforeItsPageCameIsListedOnce) {
  // Page 2 holds the ids 3 and 4, and the sent comment gets the id 3 as well. The list goes from
  // 1, 2 to 1, 2, 3 on sending, and the page then adds just 4; appending it unchecked would list 3
  // twice.
  for (const bool anonymousPage : {false, true}) {
    SCOPED_TRACE(anonymousPage ? "anonymous" : "real-name");
    server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "3"}}));
    server.on(kPageRoute, FakeReply::json(commentPage(comments(2, 3))));
    if (anonymousPage)
      showAnonymous("10001");
    else
      showRealName();
    ui::ViewController& page = anonymousPage ? static_cast<ui::ViewController&>(*anonymous) : *realName;
    const auto post = [&]() -> const RelaNameDetailMode& {
      return anonymousPage ? anonymous->model() : realName->model();
    };
    auto send = std::dynamic_pointer_cast<ui::Button>(page.view()->viewWithTag(10001));
    ASSERT_TRUE(send);
    (anonymousPage ? anonymous->commitTf() : realName->commentTF())->setText("第3条");
    if (anonymousPage)
      anonymous->btnClickAction(*send);
    else
      realName->btnClickAction(*send);
    harness.advance(0.25);
    land();
    EXPECT_EQ(commentIds(post()), (std::vector<std::string>{"1", "2", "3"}));
    pull(anonymousPage ? *anonymous->TBTableView() : *realName->TableView(), false);
    EXPECT_EQ(commentIds(post()), (std::vector<std::string>{"1", "2", "3", "4"}));
  }
}

// 23 comments, ten with the post: after going elsewhere and coming back, pulling up reaches
// the last comment again.
TEST_F(CircleDetailTest, ComingBackToThePagePagesItsCommentsFromTheSecondPageAgain) {
  server.on(kDetailRoute, FakeReply::json(detail(comments(10, 1))));
  showRealName();
  const auto pullUpTo = [&](int page, const base::Value& list) {
    server.on(kPageRoute, FakeReply::json(commentPage(list)));
    pull(*realName->TableView(), false);
    EXPECT_EQ(server.requestsTo(kPageRoute).back().param("page"), std::to_string(page));
  };
  pullUpTo(2, comments(10, 11));
  pullUpTo(3, comments(3, 21));
  ASSERT_EQ(realName->model().commlist.size(), 23u);

  // "好友" opens the friend request; coming back reads the post afresh.
  auto friendButton = realName->backGroundView()->deleteButton();
  // The same button serves two ends: on a post by another user it reads 好友 and opens the friend
  // request, on the reader's own post it reads 删除.
  ASSERT_EQ(friendButton->accessibilityLabel(), "好友");
  realName->deleteButtonAction(*friendButton);
  land();
  EXPECT_EQ(navigation->topViewController()->title(), "验证消息");
  ASSERT_TRUE(harness.back());
  land();
  EXPECT_EQ(navigation->topViewController(), realName);
  EXPECT_EQ(server.requestsTo(kDetailRoute).size(), 2u) << "the post is read afresh";
  EXPECT_EQ(realName->model().commlist.size(), 10u);
  // The counter had reached 4 after pages 2 and 3. Had it stayed there while the list fell back to
  // ten comments, the next pull-up would ask for page 4 and comments 11 to 23 would not come back.
  EXPECT_EQ(realName->pageOne(), 2);
  pullUpTo(2, comments(10, 11));
  pullUpTo(3, comments(3, 21));
  EXPECT_EQ(realName->model().commlist.size(), 23u);
  EXPECT_EQ(realName->model().commlist.back().id, "23");
}

TEST_F(CircleDetailTest, AVisitorAsksWithUserZero) {
  signIn(visitor());
  showRealName();
  // A visitor counts as user 0, so bind is 0 followed by 120. The comment page below also sends
  // userid 0 but leaves it out of bind.
  EXPECT_EQ(server.requestsTo(kDetailRoute).at(0).param("bind"), "0120");
  pull(*realName->TableView(), false);
  const auto page = server.requestsTo(kPageRoute).at(0);
  EXPECT_EQ(page.param("userid"), "0");
  EXPECT_EQ(page.param("bind"), "120");
}

TEST_F(CircleDetailTest, AnEmptyPageWhileCommentsShowSaysSoAndStillAdvances) {
  showRealName();
  // The fixture's default page reply is a valid but empty list. It moves the counter from 2 to 3
  // all the same, unlike a failed reply, and hides the header while the footer stays.
  pull(*realName->TableView(), false);
  EXPECT_EQ(harness.briefMessages().back(), "没有更多评论了");
  EXPECT_TRUE(realName->TableView()->refreshHeader()->isHidden());
  EXPECT_FALSE(realName->TableView()->refreshFooter()->isHidden());
  EXPECT_EQ(realName->pageOne(), 3);
}

TEST_F(CircleDetailTest, AnEmptyFirstPageOnAPostWithoutCommentsEndsBothSpinnersAndKeepsPageOne) {
  server.on(kDetailRoute, FakeReply::json(detail(base::Value::array())));
  showRealName();
  // With no comments in the post, the pull-down's empty page 1 leaves the counter at 1 instead of
  // moving it on to 2, and the header stays visible so that the reader can pull again.
  pull(*realName->TableView(), true);
  EXPECT_EQ(realName->pageOne(), 1);
  EXPECT_FALSE(realName->TableView()->refreshHeader()->isRefreshing());
  EXPECT_FALSE(realName->TableView()->refreshFooter()->isRefreshing());
  EXPECT_FALSE(realName->TableView()->refreshHeader()->isHidden());
}

TEST_F(CircleDetailTest, AFailedPageEndsItsSpinnerAndChangesNothing) {
  showRealName();
  // A reply without code or list is a failure. The counter stays at 2, so the next pull-up asks
  // for the same page and no comments are skipped.
  server.on(kPageRoute, FakeReply::json({{"msg", "?"}}));
  pull(*realName->TableView(), false);
  EXPECT_FALSE(realName->TableView()->refreshFooter()->isRefreshing());
  EXPECT_EQ(realName->pageOne(), 2);
  EXPECT_EQ(commentIds(realName->model()), (std::vector<std::string>{"1", "2"}));
}

TEST_F(CircleDetailTest, AFailedFirstLoadShowsThePlaceholderButAFailedReloadKeepsThePost) {
  // The placeholder takes the place of the table and the comment bar when the load fails before
  // any post has come. requestConnection is then called directly to load again on the same page,
  // first with a good reply and then with one whose code is 0 but whose data is absent.
  server.on(kDetailRoute, FakeReply::json({{"code", 1}, {"msg", "忙"}}));
  showRealName();
  EXPECT_TRUE(placeholderShown(*realName));
  EXPECT_TRUE(realName->TableView()->isHidden());
  EXPECT_TRUE(realName->commitView()->isHidden());

  // A later success takes the placeholder away.
  server.on(kDetailRoute, FakeReply::json(detail(comments(1, 1))));
  realName->requestConnection();
  land();
  EXPECT_FALSE(placeholderShown(*realName));
  EXPECT_FALSE(realName->TableView()->isHidden());
  EXPECT_FALSE(realName->commitView()->isHidden());

  // A reply without `data` is a failure, which keeps the post shown.
  server.on(kDetailRoute, FakeReply::json({{"code", 0}, {"msg", ""}}));
  realName->requestConnection();
  land();
  EXPECT_FALSE(placeholderShown(*realName));
  EXPECT_EQ(realName->model().nickname, "李明");
}

TEST_F(CircleDetailTest, ARowTapPreparesAReplyWhichGoesOutAndShowsLast) {
  showRealName();
  auto table = realName->TableView();
  // Each comment has a section of its own on this page, counted from 1, so section 1 is the
  // comment with id 1, by user 10002. Tapping it fixes both values for the next send, and the
  // placeholder names whom the reply goes to.
  table->tableDelegate()->didSelectRowAtIndexPath(*table, ui::IndexPath::forRow(0, 1));
  EXPECT_EQ(realName->commentTF()->placeholder(), "  回复王芳");
  realName->commentTF()->setText("已查，血钾偏低。");
  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "77"}}));
  realName->btnClickAction(*realName->commBtn());
  // The text is taken from the input within these 0.25 seconds: the input is overwritten right
  // after, and the new row must still carry the first text.
  harness.advance(0.25);
  // The input changes before the answer: the comment keeps the text that went out.
  realName->commentTF()->setText("别的");
  land();
  const auto sent = server.requestsTo(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("touserid"), "10002");
  EXPECT_EQ(sent[0].param("commentid"), "1");
  EXPECT_EQ(sent[0].param("dynamicid"), "120");
  // The detail reply still holds two comments, so the third row and the count of 3 are made on the
  // page itself, from the id in the answer, the text sent and the person answered.
  const auto& last = realName->model().commlist.back();
  EXPECT_EQ(last.id, "77");
  EXPECT_EQ(last.content, "已查，血钾偏低。");
  EXPECT_EQ(last.touser.nickname, "王芳");
  EXPECT_EQ(realName->model().commentNum, "3");
  EXPECT_EQ(realName->commentTF()->text(), "");
  EXPECT_EQ(realName->commentTF()->placeholder(), "  请输入您的评论");
}

TEST_F(CircleDetailTest, ACommentWrittenUpToTheReturnKeyGoesOutWithoutItsLineBreak) {
  showRealName();
  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "77"}}));
  // Typing goes to the focused input, hence the first responder. The return key adds a line break
  // to the text instead of sending, and the break is dropped only on the way out.
  ASSERT_TRUE(realName->commentTF()->becomeFirstResponder());
  ASSERT_TRUE(harness.type("已查，血钾偏低。")) << harness.lastError();
  ASSERT_TRUE(harness.type("\n")) << "the return key: " << harness.lastError();
  ASSERT_EQ(realName->commentTF()->text(), "已查，血钾偏低。\n");
  realName->btnClickAction(*realName->commBtn());
  harness.advance(0.25);
  land();
  const auto sent = server.requestsTo(kCommentRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("content"), "已查，血钾偏低。");
  EXPECT_EQ(realName->model().commlist.back().content, "已查，血钾偏低。") << "the row shows what went out";
}

TEST_F(CircleDetailTest, TheSendChecksRefuseEmptyBlankAndTooLongTexts) {
  showRealName();
  struct Case {
    std::string text;
    bool sent;
  };
  std::string chinese200;
  for (int i = 0; i < 200; ++i) chinese200 += "字";
  std::vector<Case> cases = {{"", false},
                             {"   ", false},
                             {chinese200, true},
                             {chinese200 + "字", false},
                             {std::string(400, 'a'), true},
                             {std::string(401, 'a'), false}};
  for (const std::string& blank : testing_support::blankTexts()) cases.push_back({blank, false});
  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"commentid", "77"}}));
  // Requests add up over the cases, so expected grows only on an accepted text and a wrongly sent
  // one shows at its own case. A letter counts half: 400 letters pass like 200 Chinese characters,
  // 401 do not.
  std::size_t expected = 0;
  for (const auto& one : cases) {
    realName->commentTF()->setText(one.text);
    realName->btnClickAction(*realName->commBtn());
    harness.advance(0.25);
    land();
    if (one.sent) ++expected;
    EXPECT_EQ(server.requestsTo(kCommentRoute).size(), expected) << one.text;
  }
}

TEST_F(CircleDetailTest, AnOwnCommentGoesOnlyAfterTheServerDeletedIt) {
  base::Value list = comments(1, 1);
  // The own comment has the id 5 but stands second, so sending its position instead of its id
  // would be noticed. Being written by kPid, its row asks about deletion on a tap instead of
  // preparing a reply.
  list.push_back(detailComment("5", kPid, "王示例", "我的"));
  server.on(kDetailRoute, FakeReply::json(detail(list)));
  showRealName();
  auto table = realName->TableView();
  server.on(kCommentDelRoute, FakeReply::json({{"code", 1}, {"msg", "忙"}}));
  table->tableDelegate()->didSelectRowAtIndexPath(*table, ui::IndexPath::forRow(0, 2));
  ASSERT_FALSE(harness.alerts().empty());
  EXPECT_EQ(harness.alerts().back()->message(), "是否要删除您发表的这条评论");
  ASSERT_TRUE(harness.alerts().back()->pressButton(std::string("删除")));
  land();
  ASSERT_EQ(server.requestsTo(kCommentDelRoute).size(), 1u);
  EXPECT_EQ(commentIds(realName->model()), (std::vector<std::string>{"1", "5"})) << "refused: the comment stays";

  server.on(kCommentDelRoute, FakeReply::json({{"code", 0}}));
  table->tableDelegate()->didSelectRowAtIndexPath(*table, ui::IndexPath::forRow(0, 2));
  ASSERT_TRUE(harness.alerts().back()->pressButton(std::string("删除")));
  land();
  EXPECT_EQ(commentIds(realName->model()), (std::vector<std::string>{"1"}));
  EXPECT_EQ(server.requestsTo(kCommentDelRoute).back().param("id"), "5");
}

TEST_F(CircleDetailTest, PraiseTurnsOverAndBackWhenTheServerRefuses) {
  showRealName();
  // The post starts with 2 praises and is_praise 0. The first call makes it 3 and puts the reader
  // in front of the list; commentid 0 stands for the post itself. The second call would take the
  // praise back, but the refused request leaves 3 and is_praise 1.
  realName->requestPraiseListConnection();
  land();
  EXPECT_EQ(realName->model().praiseNum, "3");
  EXPECT_EQ(realName->model().praiselist.front().nickname, "王示例");
  EXPECT_EQ(server.requestsTo(kPraiseRoute).back().param("commentid"), "0");

  server.on(kPraiseRoute, FakeReply::json({{"msg", "?"}}));
  realName->requestPraiseListConnection();
  land();
  EXPECT_EQ(realName->model().praiseNum, "3") << "a refusal undoes the local change";
  EXPECT_EQ(realName->model().is_praise, "1");
}

TEST_F(CircleDetailTest, DeletingTheOwnPostHandsItBackAndCloses) {
  server.on(kDetailRoute, FakeReply::json(detail(comments(1, 1), kPid)));
  std::vector<std::string> handed;
  showRealName([&](const RelaNameMode& post) { handed.push_back(post.id); });
  ASSERT_TRUE(harness.tap("删除")) << harness.lastError() << harness.dump();
  ASSERT_FALSE(harness.alerts().empty());
  EXPECT_EQ(harness.alerts().back()->message(), "是否要删除这条动态？");
  EXPECT_EQ(harness.alerts().back()->tag(), RelaNameDetailViewController::kDeletePostAlertTag);
  // Cancelling is tried first: nothing may be handed back and the page stays. The second round
  // hands back the id 120 once and leaves the page.
  ASSERT_TRUE(harness.alerts().back()->pressButton(std::string("取消")));
  EXPECT_TRUE(handed.empty());
  EXPECT_EQ(navigation->topViewController(), realName) << "取消 leaves the page open";

  ASSERT_TRUE(harness.tap("删除"));
  ASSERT_TRUE(harness.alerts().back()->pressButton(std::string("删除")));
  land();
  EXPECT_EQ(handed, (std::vector<std::string>{"120"}));
  EXPECT_NE(navigation->topViewController(), realName);
}

TEST_F(CircleDetailTest, APageOpenedWithoutAHandBackOffersNoDeletionOfTheOwnPost) {
  server.on(kDetailRoute, FakeReply::json(detail(comments(1, 1), kPid)));
  // No block is passed, so the own post has no one to report its deletion to. The button is
  // hidden, and calling its action directly must raise no alert either.
  showRealName();
  ASSERT_TRUE(realName->backGroundView());
  const auto button = realName->backGroundView()->deleteButton();
  EXPECT_TRUE(button->isHidden());
  EXPECT_FALSE(harness.tap("删除"));
  // Even reached, the button asks nothing: the page could only close and keep the post.
  realName->deleteButtonAction(*button);
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_EQ(navigation->topViewController(), realName);
}

TEST_F(CircleDetailTest, TheAnonymousPageShowsItsCommentsAndTurnsACommentsPraise) {
  // The comment starts with 3 praises and none by the reader, so one tap gives 4 and is_praise 1.
  // Its own id goes out as commentid, where praise of the post sends 0.
  base::Value list = base::Value::array();
  list.push_back(detailComment("1", "10002", "匿名医生002", "同感，今晚又是通宵。", "3"));
  server.on(kDetailRoute, FakeReply::json(detail(list)));
  showAnonymous("10001");
  EXPECT_EQ(anonymous->niMode().nickname, "匿名医生086");
  ASSERT_EQ(anonymous->model().commlist.size(), 1u);
  auto table = anonymous->TBTableView();
  // The row is asked from the data source directly, so it need not be on the screen. Comments here
  // start at section 0, while the real-name page has its first at section 1.
  auto row = std::dynamic_pointer_cast<FalseDetailCell>(
      table->dataSource()->cellForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0)));
  ASSERT_TRUE(row);
  row->praiseButtonAction();
  land();
  EXPECT_EQ(server.requestsTo(kPraiseRoute).back().param("commentid"), "1");
  EXPECT_EQ(anonymous->model().commlist[0].praisecount, "4");
  EXPECT_EQ(anonymous->model().commlist[0].is_praise, "1");
  // The header: its text, no pictures and the fixed parts.
  EXPECT_GT(FalseReDetailViewController::headerHeight(anonymous->model()), FalseReDetailViewController::kHeaderRoom);
}

TEST_F(CircleDetailTest, AnAnonymousEmptyPageHidesHeaderAndFooter) {
  showAnonymous("10001");
  pull(*anonymous->TBTableView(), false);
  EXPECT_EQ(harness.briefMessages().back(), "没有更多评论了");
  EXPECT_TRUE(anonymous->TBTableView()->refreshHeader()->isHidden());
  EXPECT_TRUE(anonymous->TBTableView()->refreshFooter()->isHidden());
  EXPECT_EQ(anonymous->pageOne(), 3);
}

}  // namespace
}  // namespace circle_test
