// The comment list: its pages and header, the reply bar and whom it answers, the panel and
// its levels, count and draft, the limit of 150 characters, the panel's growth and loads
// that overlap.

#include <memory>
#include <string>
#include <vector>

#include "ArticleFixture.h"
#include "CommentFixture.h"
#include "News/CommentComposer.h"
#include "News/CommentController.h"
#include "News/CommentDraft.h"
#include "Tool/NSStringExtension.h"
#include "base/UserDefaults.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace news_test {
namespace {

using base::Value;
using testing_support::FakeReply;
using CommentMessages = std::vector<ui::Application::BriefMessage>;

// Newest first, as the list shows them. Comment 3002 is the one with two replies and five praises,
// so the titles "回复（2）" and "赞 （5）" lead to it without doubt.
Value threeComments() {
  return Value::array(
      {comment(3003, kZhang, "已转发给科室同事，一起学习。"),
       comment(3002, kLi, "共识对血糖控制目标的分层很有参考价值。", 5,
               Value::array({replyEntry("4002", kZhang, "同意王芳的看法。", "3002", kWang),
                             replyEntry("4001", kWang, "对基层医生很有帮助。", "3002")})),
       comment(3001, kWang, "请问有基层版本的解读吗？", 1)});
}

// Makes rows with rising ids from firstId and the id in the text, so the rows of different loads
// can be told apart.
Value rows(int count, int firstId) {
  Value list = Value::array();
  for (int i = 0; i < count; ++i) list.push_back(comment(firstId + i, kZhang, "评论" + std::to_string(firstId + i)));
  return list;
}

// Opens the comment screen over the fake server and drives it as a user would. The list, the reply
// bar and the panel are looked up afresh at every use, so the helpers keep working when a test
// opens the screen a second time.
class CommentListTest : public PageTest {
 protected:
  std::shared_ptr<CommentController> screen;
  // The counts the screen has handed back through its resume block, in order. They belong to the
  // fixture and add up over screens.
  std::vector<int> reported;

  // The routes are set before the screen is shown, because showing it starts the first load. The
  // count is passed separately from the rows, as the two may differ. Messages from opening are
  // dropped at the end, so a test sees just those of its own steps.
  void open(int count, const Value& first = listReply(threeComments())) {
    server.on(kCommentListRoute, FakeReply::json(first));
    server.on(kCommentRoute, FakeReply::json(reply(0, "评论成功")));
    screen = AllocDeallocViewController::create<CommentController>();
    screen->setCommentNums(count);
    screen->setArticleModel(article());
    screen->setBackResumeBlock([this](int n) { reported.push_back(n); });
    show(screen);
    idle();
    messages();
  }
  std::shared_ptr<ui::TableView> table() const { return harness.find<ui::TableView>(); }
  std::shared_ptr<ui::RefreshFooter> footer() const { return table()->refreshFooter(); }
  // The panel writes into a text view and the reply bar into a text field, so looking up by type
  // keeps the two apart.
  std::shared_ptr<CommentComposer> composer() const { return harness.find<CommentComposer>(); }
  std::shared_ptr<ui::TextField> replyField() const { return harness.find<ui::TextField>(); }
  std::string header() const {
    for (const char* shown : {"暂无评论", "共有3条评论", "共有4条评论", "共有5条评论", "共有0条评论"})
      if (harness.findShowing(shown)) return shown;
    return "";
  }
  void pullUp() {
    footer()->beginRefreshing();
    idle();
  }
  // Starts a first-page load through the table's refresh header, then waits until it has landed
  // and its overlays have ended.
  void pullDown() {
    table()->refreshHeader()->beginRefreshing();
    idle();
  }
  // The reply bar's send, wherever the bar stands.
  void sendBar() {
    auto send = std::dynamic_pointer_cast<ui::Button>(harness.findShowing("发送"));
    ASSERT_TRUE(send);
    // The action is sent straight to the button, so this works even when the bar lies below the
    // visible area and a real touch couldn't reach it.
    send->sendActionsForControlEvents(ui::Control::TouchUpInside);
    idle();
  }
  // Opens the panel by its strip and types where the focus is. The text is added to what the panel
  // already holds, such as a draft, so the wait for the panel to come up must precede the typing.
  void writeInPanel(const std::string& text) {
    tap("写评论");
    harness.advance(0.3);
    ASSERT_TRUE(harness.type(text)) << harness.lastError();
  }
  // Requests pile up over the whole test, including over several screens; use back() for the
  // latest one.
  std::vector<testing_support::RecordedRequest> sent() const { return requests(kCommentRoute); }
};

TEST_F(CommentListTest, TheFirstPageAndTheCountPassedIn) {
  signIn();
  // Twelve against three loaded rows, so that a header counting rows would be noticed.
  open(12);
  EXPECT_EQ(screen->navigationItem()->title(), "资讯评论");
  const auto asked = requests(kCommentListRoute);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(namesOf(asked[0]), (std::vector<std::string>{"c", "a", "themeid", "page", "pagesize", "sign"}));
  EXPECT_EQ(asked[0].param("themeid"), "1001");
  EXPECT_EQ(asked[0].param("page"), "1");
  EXPECT_EQ(asked[0].param("pagesize"), "10");
  // The list is signed over the article's id alone; page and page size are not part of it.
  EXPECT_EQ(asked[0].param("sign"), signOf("1001"));
  EXPECT_EQ(screen->comments().size(), 3u);
  EXPECT_TRUE(harness.findShowing("共有12条评论")) << "the count passed in, not the rows loaded";
  EXPECT_TRUE(harness.shows("回复（2）"));
  EXPECT_TRUE(harness.shows("张华 对 王芳 回复"));
  EXPECT_TRUE(harness.shows("写评论"));
  EXPECT_TRUE(harness.shows("分享"));
}

TEST_F(CommentListTest, AnEmptyFirstPageShowsNoMessageAndHidesTheFooter) {
  signIn();
  // With no rows, the header still goes by the count passed in: 0 reads as no comments, 5 stays 5.
  for (const auto& [count, shown] : std::vector<std::pair<int, std::string>>{{0, "暂无评论"}, {5, "共有5条评论"}}) {
    SCOPED_TRACE(count);
    open(count, listReply(Value::array()));
    EXPECT_TRUE(harness.findShowing(shown));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(footer()->isHidden());
  }
}

TEST_F(CommentListTest, NoMoreRowsOnceAfterTheLastPageAndTheFooterBackAfterAPullDown) {
  signIn();
  // Ten rows fill a page of 10, so the pull-up that follows asks for page 2.
  open(10, listReply(rows(10, 1)));
  EXPECT_EQ(screen->comments().size(), 10u);
  server.on(kCommentListRoute, FakeReply::json(listReply(Value::array())));
  footer()->beginRefreshing();
  // Landing without advancing the clock matters: the text about no more rows is gone after 0.6
  // seconds, and idle() would let a whole second pass.
  land();
  EXPECT_EQ(requests(kCommentListRoute).back().param("page"), "2");
  EXPECT_TRUE(harness.shows("没有多余数据"));
  EXPECT_TRUE(footer()->isHidden());
  harness.advance(0.6);
  EXPECT_FALSE(harness.shows("没有多余数据"));
  // An empty second page adds nothing and must not replace the ten rows already there.
  EXPECT_EQ(screen->comments().size(), 10u);
  // The four new rows replace the ten instead of being added, and a first page with rows brings
  // the hidden footer back.
  server.on(kCommentListRoute, FakeReply::json(listReply(rows(4, 1))));
  pullDown();
  EXPECT_EQ(requests(kCommentListRoute).back().param("page"), "1");
  EXPECT_FALSE(footer()->isHidden());
  EXPECT_EQ(screen->comments().size(), 4u);
  EXPECT_TRUE(messages().empty());
}

TEST_F(CommentListTest, FailedLoadsKeepTheRows) {
  signIn();
  open(3);
  // A refusal by the service and a failed request have different texts. In both cases the rows
  // already shown must survive, though a pull-down asks for the page that would replace them.
  const struct {
    FakeReply reply;
    std::string shown;
  } cases[] = {
      {FakeReply::json(reply(5, "失败")), "对不起，获取失败！"},
      {FakeReply::text("", "text/html", 500), "对不起！网络原因，获取失败！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    server.on(kCommentListRoute, c.reply);
    pullDown();
    EXPECT_EQ(messages(), (CommentMessages{error(c.shown)}));
    EXPECT_EQ(screen->comments().size(), 3u);
  }
}

TEST_F(CommentListTest, RepliesOfEveryShapeAreShownWithoutAHang) {
  signIn();
  // Mixes entries that are no objects, an author given as plain text, a missing author, a reply
  // list that is text and a very long comment. The number 7 and "text" are dropped, which leaves
  // three comments.
  Value odd = Value::array({7, "text",
                            comment(2, "李明", "文本的作者", -4, Value::array({1, replyEntry("5", Value(), "孤", "2", "x")})),
                            comment(3, kLi, "列表是文本", 0, "list"), comment(1, Value(), std::string(100000, 'x'))});
  // Index 2 counts the raw array, where the two entries to be dropped still stand in front. A
  // praise count sent as text must be read as the number 9.
  odd[2]["praiseNum"] = "9";
  open(3, listReply(odd));
  ASSERT_EQ(screen->comments().size(), 3u);
  EXPECT_TRUE(harness.findShowing("赞 （9）"));
  EXPECT_TRUE(harness.findShowing("孤"));
  EXPECT_TRUE(harness.findShowing("列表是文本"));
  EXPECT_GT(CommentCell::getCellHeightWithCommentModel(screen->comments()[2]), 100.f);
}

TEST_F(CommentListTest, TheReplyBarAnswersACommentOrAReply) {
  signIn();
  open(3);
  // The button is that of comment 3002, written by 李明, whose user id is 20001.
  tap("回复（2）");
  harness.advance(0.3);
  EXPECT_EQ(replyField()->placeholder(), "对李明回复");
  EXPECT_TRUE(replyField()->isFirstResponder());
  ASSERT_TRUE(harness.type("同意您的看法"));
  sendBar();
  ASSERT_EQ(sent().size(), 1u);
  // A bar send has no level parameter; a send from the panel does.
  EXPECT_EQ(namesOf(sent()[0]),
            (std::vector<std::string>{"c", "a", "content", "toUserid", "userid", "pid", "themeid", "sign"}));
  EXPECT_EQ(sent()[0].param("content"), "同意您的看法");
  EXPECT_EQ(sent()[0].param("toUserid"), "20001");
  EXPECT_EQ(sent()[0].param("userid"), kDoctor);
  // The parent is the comment's id, while the addressee is its writer. Mixing up the two would put
  // the answer under the wrong comment.
  EXPECT_EQ(sent()[0].param("pid"), "3002");
  // The signed text is sender, addressee and article in this order: "10086" + "20001" + "1001".
  // The content is not signed.
  EXPECT_EQ(sent()[0].param("sign"), signOf(std::string(kDoctor) + "20001" + "1001"));
  // A successful send empties the field and drops the addressee, so the next text can't go to the
  // same person by accident.
  EXPECT_EQ(replyField()->text(), "");
  EXPECT_EQ(replyField()->placeholder(), "请输入您的评论");
  const auto loads = requests(kCommentListRoute);
  ASSERT_EQ(loads.size(), 3u) << "read for the send's mark, then the first page again";
  EXPECT_EQ(loads.back().param("page"), "1");
  EXPECT_TRUE(messages().empty()) << "no success message for a reply";
  EXPECT_TRUE(harness.findShowing("共有3条评论")) << "a reply is not counted";

  // The second reply (tag 200): its writer, under the same comment.
  std::dynamic_pointer_cast<ui::Button>(harness.findTag(200))->sendActionsForControlEvents(ui::Control::TouchUpInside);
  harness.advance(0.3);
  EXPECT_EQ(replyField()->placeholder(), "对王芳回复");
  ASSERT_TRUE(harness.type("谢谢"));
  sendBar();
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1].param("toUserid"), "20002");
  // The parent remains the comment 3002, not the reply 4001: replies to replies stay on one level.
  EXPECT_EQ(sent()[1].param("pid"), "3002");
}

TEST_F(CommentListTest, RefusalsBeforeSending) {
  // Answering one's own comment is refused before the blank test.
  signIn("20001");
  open(3);
  tap("回复（2）");
  harness.advance(0.3);
  // The field is empty as well, so both refusals would apply; the message shows which test comes
  // first.
  sendBar();
  EXPECT_EQ(messages(), (CommentMessages{error("对不起，不能对自己评论！")}));
  // Someone else's comment with a blank text.
  std::dynamic_pointer_cast<ui::Button>(harness.findTag(100))->sendActionsForControlEvents(ui::Control::TouchUpInside);
  harness.advance(0.3);
  // Spaces and line breaks alone count as blank.
  ASSERT_TRUE(harness.type(" \n "));
  sendBar();
  EXPECT_EQ(messages(), (CommentMessages{error("对不起，评论不能为空")}));
  EXPECT_TRUE(sent().empty());
}

TEST_F(CommentListTest, ACommentWithoutAnIdIsNotAnswered) {
  signIn();
  // The writer is someone else and the text is not blank, so both earlier tests pass and the id
  // "x1", which is no number, is what stops the send.
  open(1, listReply(Value::array({comment("x1", kLi, "评论", 0)})));
  tap("回复（0）");
  harness.advance(0.3);
  ASSERT_TRUE(harness.type("回复"));
  sendBar();
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(messages(), (CommentMessages{error("对不起，发送失败！")}));
}

TEST_F(CommentListTest, AfterATapOnTheCoverTheBarCommentsOnTheArticle) {
  signIn();
  open(3);
  tap("回复（2）");
  harness.advance(0.3);
  // Closing the bar must also forget whom it was answering; otherwise the next text would go out
  // under comment 3002.
  tapCover(*screen);
  harness.advance(0.3);
  EXPECT_EQ(replyField()->placeholder(), "请输入您的评论");
  // The bar has gone below, so the text is set directly rather than typed.
  replyField()->setText("写给文章");
  sendBar();
  ASSERT_EQ(sent().size(), 1u);
  // Zero for both addressee and parent marks a comment on the article itself.
  EXPECT_EQ(sent()[0].param("toUserid"), "0");
  EXPECT_EQ(sent()[0].param("pid"), "0");
  // It is still a bar send, so it carries no level even though it comments on the article, as the
  // panel's sends do.
  for (const auto& [name, value] : sent()[0].form) EXPECT_NE(name, "level");
}

TEST_F(CommentListTest, TapsInsideTheBarOrThePanelKeepTheKeyboardAndATapOnTheCoverClosesThem) {
  signIn();
  open(3);
  tap("回复（2）");
  harness.advance(0.3);
  // The bar lies two levels above its field. Its frame is compared below to show whether it moved.
  auto bar = replyField()->superview()->superview();
  const ui::Rect raised = bar->frame();
  const std::string answering = replyField()->placeholder();
  ASSERT_LT(raised.maxY(), screen->view()->bounds().height() - 100) << "the bar stands over the keyboard";
  ASSERT_TRUE(harness.tap(replyField())) << harness.lastError();
  harness.advance(0.3);
  // Four points from the left edge no control takes the touch. It must not fall through to the
  // cover, which would close the bar and drop the addressee.
  touchAt(*bar, {4, raised.height() / 2});
  harness.advance(0.3);
  EXPECT_TRUE(replyField()->isFirstResponder());
  EXPECT_EQ(bar->frame(), raised);
  EXPECT_EQ(replyField()->placeholder(), answering) << "still answering the same comment";
  tapCover(*screen);
  harness.advance(0.3);
  EXPECT_FALSE(replyField()->isFirstResponder());
  EXPECT_GE(bar->frame().minY(), screen->view()->bounds().height()) << "the bar went below";
  // A real tap is used because it fails if the cover still lies over the strip.
  EXPECT_TRUE(harness.tap("写评论")) << "the strip is free again: " << harness.lastError();
  harness.advance(0.3);

  auto panel = composer();
  ASSERT_TRUE(panel->tvComment()->isFirstResponder());
  const ui::Rect panelRaised = panel->frame();
  ASSERT_TRUE(harness.tap(panel->tvComment())) << harness.lastError();
  harness.advance(0.3);
  // The same check for the panel: its corner holds no control, yet a touch there must leave the
  // keyboard up and the panel in place.
  touchAt(*panel, {2, 2});
  harness.advance(0.3);
  EXPECT_TRUE(panel->tvComment()->isFirstResponder());
  EXPECT_EQ(panel->frame(), panelRaised);
  tapCover(*screen);
  harness.advance(0.3);
  EXPECT_FALSE(panel->tvComment()->isFirstResponder());
  EXPECT_GE(panel->frame().minY(), screen->view()->bounds().height());
  EXPECT_TRUE(harness.tap("分享")) << harness.lastError();
}

TEST_F(CommentListTest, PanelSendsCarryTheirLevelRaiseTheCountAndRemoveTheDraft) {
  signIn();
  // The two buttons differ in the level they send: 2 for the anonymous one, 0 for the one with the
  // name.
  const struct {
    const char* button;
    const char* level;
  } cases[] = {{"匿名发表", "2"}, {"实名发表", "0"}};
  // Carried over the cases: the first send takes it from 3 to 4, the second from 4 to 5.
  int count = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    open(count);
    reported.clear();
    // The draft is stored after opening, so the screen hasn't read it yet. Calling viewWillAppear
    // by hand makes it do so, and the sent text below, draft and typed mark together, shows that
    // it did.
    storeCommentDraft("1001", kDoctor, "旧草稿");
    screen->viewWillAppear(false);
    writeInPanel("！");
    harness.advance(0.4);
    tap(c.button);
    idle();
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back().param("content"), "旧草稿！");
    EXPECT_EQ(sent().back().param("level"), c.level);
    EXPECT_EQ(sent().back().param("toUserid"), "0");
    EXPECT_EQ(sent().back().param("pid"), "0");
    EXPECT_EQ(namesOf(sent().back()),
              (std::vector<std::string>{"c", "a", "content", "toUserid", "userid", "pid", "themeid", "level", "sign"}));
    // The level is sent but not signed. With no addressee the signed text is "10086" + "0" +
    // "1001".
    EXPECT_EQ(sent().back().param("sign"), signOf(std::string(kDoctor) + "0" + "1001"));
    ++count;
    EXPECT_EQ(screen->commentNums(), count);
    // The raised count is reported once per send, so the page behind can show it.
    EXPECT_EQ(reported, std::vector<int>{count});
    EXPECT_FALSE(commentDraft("1001", kDoctor));
    EXPECT_EQ(messages(), (CommentMessages{success("发送成功")}));
    EXPECT_EQ(composer()->tvComment()->text(), "");
    // The heights at rest. The inner two keep the 10 points between them that the growing panel
    // has (25 and 35), but 82 is a figure of its own and not 25 + 52.
    EXPECT_EQ(composer()->nonameViewHeight()->constant(), 82);
    EXPECT_EQ(composer()->nonameCommentViewHeight()->constant(), 35);
    EXPECT_EQ(composer()->tvCommentHeight()->constant(), 25);
  }
  EXPECT_EQ(composer()->btnNameNone()->tag(), 1001);
}

TEST_F(CommentListTest, ABarSendChangesNeitherCountNorDraft) {
  signIn();
  open(3);
  // Stored once the screen is up, so an untouched value shows that the bar leaves the draft to the
  // panel.
  storeCommentDraft("1001", kDoctor, "草稿");
  tap("回复（2）");
  harness.advance(0.3);
  ASSERT_TRUE(harness.type("回复"));
  sendBar();
  EXPECT_EQ(screen->commentNums(), 3);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(commentDraft("1001", kDoctor), "草稿");
}

TEST_F(CommentListTest, ACommentGoesOutWithoutTheBlanksAroundItsWords) {
  signIn();
  open(3);
  // U+3000 is the wide space of Chinese keyboards; trimming ASCII blanks alone would leave it in.
  writeInPanel("\u3000写得好 \n");
  harness.advance(0.4);
  tap("实名发表");
  idle();
  ASSERT_FALSE(sent().empty());
  EXPECT_EQ(sent().back().param("content"), "写得好");
  tap("回复（2）");
  harness.advance(0.3);
  // The zero-width space U+200B can't be seen in the field but would still be sent; it has to go
  // as well.
  ASSERT_TRUE(harness.type("\u200B同意 ")) << harness.lastError();
  sendBar();
  EXPECT_EQ(sent().back().param("content"), "同意");
}

TEST_F(CommentListTest, PastedTextIsCutAtTheLastWholeCharacter) {
  signIn();
  open(3);
  // The emoji takes two UTF-16 units, so 149 + 2 = 151 passes the limit. A cut at exactly 150
  // would split it, so it is dropped whole and 149 letters stay.
  const struct {
    std::string pasted;
    std::string kept;
  } cases[] = {
      {std::string(200, 'a'), std::string(150, 'a')},
      {std::string(149, 'a') + "😀" + "b", std::string(149, 'a')},
  };
  for (const auto& c : cases) {
    // Closing the panel keeps its text, so the case before would otherwise be in front of this
    // one.
    composer()->tvComment()->setText("");
    writeInPanel(c.pasted);
    EXPECT_EQ(composer()->tvComment()->text(), c.kept);
    // The counter reads 150/150 in both cases, also where 149 letters remain.
    EXPECT_EQ(composer()->lbWords()->text(), "150/150");
    // The panel has to be closed before the strip's button can be tapped again in the next round.
    tapCover(*screen);
    harness.advance(0.3);
  }
  tap("回复（2）");
  harness.advance(0.3);
  ASSERT_TRUE(harness.type(std::string(149, 'a') + "😀"));
  EXPECT_EQ(replyField()->text(), std::string(149, 'a'));
}

TEST_F(CommentListTest, ThePanelGrowsOnlyWhileItsTextFitsBetween25And75) {
  signIn();
  open(3);
  const double width = ui::Screen::main().bounds().width() - 20;
  // The height the panel should give its text view: the text at 14 points, wrapped to the screen's
  // width less 20, plus 15. One line gives 16.8 + 15 = 31.8.
  auto w = [width](const std::string& text) {
    return NSStringExtension::heightForString(text, {width, 999}, ui::Font::systemFont(14)).size.height + 15;
  };
  std::string text = "血糖";
  while (w(text + "血糖") < 75) text += "血糖";
  // The loop stops at the longest text still under 75. That is three lines, 50.4 + 15 = 65.4,
  // since a fourth would make 82.2.
  ASSERT_GT(w(text), 25);
  writeInPanel(text);
  harness.advance(0.4);
  auto panel = composer();
  // The three constraints move together: 65.4 for the text, 75.4 for the view around it and 117.4
  // for the panel. Changing one alone would cut the text or leave a gap.
  EXPECT_DOUBLE_EQ(panel->tvCommentHeight()->constant(), w(text));
  EXPECT_DOUBLE_EQ(panel->nonameCommentViewHeight()->constant(), w(text) + 10);
  EXPECT_DOUBLE_EQ(panel->nonameViewHeight()->constant(), w(text) + 52);
  // Past 75 the panel keeps its last size.
  ASSERT_TRUE(harness.type("血糖血糖"));
  // The extra characters open a fourth line. At 82.2 the new height is refused rather than capped
  // at 75, so the constant stays at 65.4.
  harness.advance(0.4);
  EXPECT_DOUBLE_EQ(panel->tvCommentHeight()->constant(), w(text));
}

TEST_F(CommentListTest, AFirstPageSupersedesALoadOnItsWay) {
  signIn();
  open(3);
  auto slow = FakeReply::json(listReply(rows(2, 7000)));
  slow.delay = 0.4;
  server.on(kCommentListRoute, slow);
  table()->refreshHeader()->beginRefreshing();
  // The slow request must have reached the server before the route's reply is changed, or it would
  // get the quick answer and nothing would overlap.
  ASSERT_TRUE(harness.runUntil([this] { return requests(kCommentListRoute).size() == 2; }));
  server.on(kCommentListRoute, FakeReply::json(listReply(rows(1, 8000))));
  // A first page doesn't wait for the load under way but takes its place.
  screen->loadData(true);
  // A pull-up meanwhile waits for none.
  screen->loadData(false);
  idle();
  // The test has to outlast the slow load, because a late answer that was still applied would show
  // just then.
  ASSERT_TRUE(harness.runUntil([] { return net::HttpClient::shared().runningCount() == 0; }));
  base::RunLoop::main().runPending();
  // Opening, the slow pull-down and the first page make three; the pull-up sent nothing.
  EXPECT_EQ(requests(kCommentListRoute).size(), 3u);
  ASSERT_EQ(screen->comments().size(), 1u);
  // Id 8000 is from the newer load. Rows from 7000 on would mean that the older answer overwrote
  // it.
  EXPECT_EQ(screen->comments()[0].id, 8000);
}

TEST_F(CommentListTest, DraftsWaitForTheNextVisitAndNonTextsAreIgnored) {
  signIn();
  // Puts an array where the draft's text is expected. It must be treated as no draft instead of
  // being shown or failing.
  base::UserDefaults::standard().setObject(Value::array({1, 2}), commentDraftKey("1001", kDoctor));
  open(3);
  EXPECT_EQ(composer()->tvComment()->text(), "");
  writeInPanel("没写完");
  ASSERT_TRUE(harness.back());
  idle();
  EXPECT_EQ(commentDraft("1001", kDoctor), "没写完");
  // Leaving reports the count even though nothing was sent.
  EXPECT_EQ(reported, std::vector<int>{3});
  // A new screen is made, so the text can come back only through the stored draft.
  open(3);
  EXPECT_EQ(composer()->tvComment()->text(), "没写完");
  EXPECT_EQ(composer()->lbWords()->text(), "3/150");
}

// The list's panel keeps the article's draft as the page does: one whose comment the service
// took before the process ended is not offered again; one sent again after a lost answer goes
// no second time.
TEST_F(CommentListTest, ACommentTheServiceTookIsNotOfferedAgainNorSentTwice) {
  signIn();
  storeCommentDraft("1001", kDoctor, "共识很实用");
  // Marked as the newest comment was 3003.
  ASSERT_FALSE(markCommentSent("1001", kDoctor, {"共识很实用", 0, "3003"}).has_value()) << "the mark is kept";
  Value held = threeComments();
  // A comment by the same doctor with the same text, newer than the mark's 3003: this is what
  // shows that the service took the draft.
  held.insert(held.begin(), comment(3004, person(kDoctor, "王示例"), "共识很实用"));
  open(4, listReply(held));
  EXPECT_EQ(composer()->tvComment()->text(), "");
  // The draft and its mark go together. A mark left behind could be held against a later comment.
  EXPECT_FALSE(commentDraft("1001", kDoctor));
  EXPECT_FALSE(sentComment("1001", kDoctor));

  // With a 502 nobody knows whether the comment was stored, so the message says so, and the panel
  // keeps its text for another try.
  server.on(kCommentRoute, FakeReply::text("", "text/html", 502));
  writeInPanel("补充一句");
  harness.advance(0.4);
  tap("实名发表");
  idle();
  EXPECT_EQ(messages(), (CommentMessages{error("没有收到回复，评论可能已经发表，请稍后查看评论列表")}));
  held.insert(held.begin(), comment(3005, person(kDoctor, "王示例"), "补充一句"));
  // The list now holds the comment as 3005, so the second tap finds it there before sending.
  server.on(kCommentListRoute, FakeReply::json(listReply(held)));
  server.on(kCommentRoute, FakeReply::json(reply(0, "评论成功")));
  tap("实名发表");
  idle();
  // The one request is the first try, which lost its answer. The second tap ends as a success
  // without another, and clears the panel and the draft as a normal send would.
  EXPECT_EQ(sent().size(), 1u) << "the service holds it already";
  EXPECT_EQ(messages(), (CommentMessages{success("发送成功")}));
  EXPECT_EQ(composer()->tvComment()->text(), "");
  EXPECT_FALSE(commentDraft("1001", kDoctor));
}

TEST_F(CommentListTest, APraiseRaisesTheCountOfTheCommentPraisedWithoutANewLoad) {
  signIn();
  open(3);
  server.on(kPraiseRoute, FakeReply::json(reply(0, "点赞成功")));
  tap("赞 （5）");
  idle();
  EXPECT_TRUE(harness.findShowing("赞 （6）"));
  // The count is raised in the list's own model, matched to the praised comment, so it holds when
  // the row is drawn again.
  EXPECT_EQ(screen->comments()[1].praiseNum, 6);
  EXPECT_EQ(screen->comments()[0].praiseNum, 0);
  // Still the one load from opening: a reload would go back to the first page and lose the
  // reader's place.
  EXPECT_EQ(requests(kCommentListRoute).size(), 1u);
}

}  // namespace
}  // namespace news_test
