// The comment row: its titles, heights and replies block, a tapped reply, a reused row,
// and the praise of news and guide comments, also when its answer comes late.

#include <memory>
#include <string>
#include <vector>

#include "ArticleFixture.h"
#include "CommentFixture.h"
#include "News/CommentCell.h"
#include "Tool/NSStringExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/Screen.h"

namespace news_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// Gives the height the app's own text helper finds for text wrapped to this width. Expectations
// built on it test how heights are put together, and they don't depend on the font's metrics.
double measure(const std::string& text, double fontSize, double width) {
  return NSStringExtension::heightForString(text, {width, 999}, ui::Font::systemFont(fontSize)).size.height;
}

// Walks the tree depth first, testing a view before its descendants, and returns the first button
// whose title matches exactly, or null. The root itself is not tested. Spacing counts: "赞（0）" has
// no space before the bracket, "赞 （5）" has one.
std::shared_ptr<ui::Button> buttonTitled(ui::View& root, const std::string& title) {
  for (const auto& view : root.subviews()) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->currentTitle() == title)
      return button;
    if (auto found = buttonTitled(*view, title)) return found;
  }
  return nullptr;
}

// Looks at the block's direct subviews and keeps their order. The cast skips the buttons that lie
// beside the entries; a row without a block gives an empty list.
std::vector<std::shared_ptr<SubCommentView>> entriesOf(const CommentCell& cell) {
  std::vector<std::shared_ptr<SubCommentView>> entries;
  if (auto block = cell.repliesView())
    for (const auto& view : block->subviews())
      if (auto entry = std::dynamic_pointer_cast<SubCommentView>(view)) entries.push_back(entry);
  return entries;
}

// The first reply is addressed to kWang, the second to nobody in particular. Tests rely on this
// order: tag 200 must find the second one, written by 王芳.
Value twoReplies() {
  return Value::array({replyEntry("4002", kZhang, "同意王芳的看法，老年患者尤其要个体化。", "3002", kWang),
                       replyEntry("4001", kWang, "对基层医生很有帮助。", "3002")});
}

// Hosts one row at a time and records what it reports. The row has two ways out: the delegate call
// for a tapped reply, and the resume block for the reply button and for a counted praise.
class CommentCellTest : public PageTest, public CommentCellDelegate {
 protected:
  std::shared_ptr<CommentCell> cell;
  // Flag 1 comes from the reply button, flag 0 from a praise the service has counted.
  std::vector<std::pair<int, int>> resumed;  // (comment id, flag)
  std::vector<std::pair<std::string, std::string>> tappedReplies;  // (name, content)
  // The fixture as the rows' delegate, for as long as it lives.
  std::shared_ptr<CommentCellDelegate> asDelegate{this, [](CommentCellDelegate*) {}};

  void commentCell(CommentCell&, const std::string& name, const SubListModel& reply) override {
    tappedReplies.emplace_back(name, reply.content);
  }

  // A row in a window, as the list shows it.
  void makeRow(int praiseType = CommentCell::kNewsPraise) {
    auto screen = ui::ViewController::create();
    harness.host(screen);
    cell = CommentCell::create();
    cell->setPraiseType(praiseType);
    // The id is taken from the model handed to the block, not from the row, so a test can tell
    // which comment a late answer was credited to.
    cell->setResumeBlock2([this](const CommentModel& model, int flag) { resumed.emplace_back(model.id, flag); });
    cell->setFrame({0, 0, ui::Screen::main().bounds().width(), 200});
    screen->view()->addSubview(cell);
  }
  // May be called again on the same row; that is how the tests imitate a row reused for another
  // comment.
  void fill(const Value& raw) {
    cell->setCommentModel(CommentModel::from(raw));
    cell->setDelegate(asDelegate);
  }
  // Finds the button by its title, so it knows just the counts 0, 1, 5 and 7. A test that fills a
  // row with another count gets null here until its title is added.
  std::shared_ptr<ui::Button> praiseButton() const {
    for (const char* title : {"赞（0）", "赞 （1）", "赞 （5）", "赞 （7）"})
      if (auto button = buttonTitled(*cell->contentView(), title)) return button;
    return nullptr;
  }
};

TEST_F(CommentCellTest, TitlesCountPraisesAndReplies) {
  makeRow();
  // The third case passes a null list instead of an empty array; both must read as no replies. The
  // praise title changes its spacing between 0 and 1.
  const struct {
    int praiseNum;
    Value list;
    const char* praise;
    const char* replies;
  } cases[] = {
      {0, Value::array(), "赞（0）", "回复（0）"},
      {5, twoReplies(), "赞 （5）", "回复（2）"},
      {1, Value(), "赞 （1）", "回复（0）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.praise);
    fill(comment(3002, kLi, "评论", c.praiseNum, c.list));
    EXPECT_TRUE(buttonTitled(*cell->contentView(), c.praise));
    auto replies = buttonTitled(*cell->contentView(), c.replies);
    ASSERT_TRUE(replies);
    EXPECT_EQ(replies->currentTitleColor(), ui::Color::rgb255(0x0d, 0xc3, 0xce));
  }
}

TEST_F(CommentCellTest, HeightsAddTheRepliesBlockToTheBase) {
  // On a 375-point screen a line is 1.2 × the font size high: 18 at 15 points, 16.8 at 14.
  // The comment's name and its text (19 characters at 14 points within 375 − 56) take one
  // line each, as does the reply button's title.
  makeRow();
  const std::string text = "共识对血糖控制目标的分层很有参考价值。";

  // Without replies: base 52 + name 18 + text 16.8 + title 16.8; the reply button 10 points
  // below the text (20 + 18 + 7 + 16.8).
  fill(comment(3002, kLi, text));
  EXPECT_FALSE(cell->repliesView());
  // 52 + 18 + 16.8 + 16.8 = 103.6, compared with float tolerance because the parts are not exact
  // in binary.
  EXPECT_FLOAT_EQ(CommentCell::getCellHeightWithCommentModel(cell->commentModel()), 103.6f);
  EXPECT_NEAR(buttonTitled(*cell->contentView(), "回复（0）")->frame().minY(), 71.8, 1e-9);

  // Two replies: a name line of 18, 22 and a text of one line (19 characters within
  // 375 − 84) make 56.8; a text of 30 characters takes two lines, 18 + 22 + 33.6 = 73.6.
  // The block is 56.8 + 4 + 73.6 + 4 = 138.4 high and the base 138.4 + 58.
  fill(comment(3002, kLi, text, 5,
               Value::array({replyEntry("4002", kZhang, "同意王芳的看法，老年患者尤其要个体化。", "3002", kWang),
                             replyEntry("4001", kWang, "对基层医生很有帮助，建议把分层目标和随访间隔整理成一张表格。",
                                        "3002")})));
  const auto entries = entriesOf(*cell);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_NEAR(SubCommentView::getHeightWithModel(entries[0]->subListModel()), 56.8, 1e-9);
  EXPECT_NEAR(SubCommentView::getHeightWithModel(entries[1]->subListModel()), 73.6, 1e-9);
  EXPECT_NEAR(entries[0]->frame().height(), 56.8, 1e-9);
  // The second entry starts after the first one's 56.8 points and a gap of 4.
  EXPECT_NEAR(entries[1]->frame().minY(), 60.8, 1e-9);
  EXPECT_NEAR(cell->repliesView()->frame().height(), 138.4, 1e-9);
  // The base is 138.4 + 58 = 196.4; with name 18, text 16.8 and title 16.8 it comes to 248.0.
  EXPECT_FLOAT_EQ(CommentCell::getCellHeightWithCommentModel(cell->commentModel()), 248.0f);
  // The block starts 10 points below the text (71.8); the reply button 6 below the block.
  EXPECT_NEAR(cell->repliesView()->frame().minY(), 71.8, 1e-9);
  // 71.8 + 138.4 + 6 = 216.2. The button's place must follow the block's height, or it would lie
  // over the replies.
  EXPECT_NEAR(buttonTitled(*cell->contentView(), "回复（2）")->frame().minY(), 216.2, 1e-9);
}

TEST_F(CommentCellTest, ATappedReplyHandsItsEntryAndReplier) {
  makeRow();
  fill(comment(3002, kLi, "评论", 5, twoReplies()));
  // Replies are told apart by their button's tag: 200 is the second reply's, as 100 is the
  // first's.
  auto second = std::dynamic_pointer_cast<ui::Button>(cell->repliesView()->viewWithTag(200));
  ASSERT_TRUE(second);
  second->sendActionsForControlEvents(ui::Control::TouchUpInside);
  ASSERT_EQ(tappedReplies.size(), 1u);
  // The name handed over is that of the reply's writer, the person an answer would go to.
  EXPECT_EQ(tappedReplies[0], (std::pair<std::string, std::string>{"王芳", "对基层医生很有帮助。"}));
  // The comment's own reply button takes the other way out: the resume block with flag 1, while
  // the delegate is for taps on single replies.
  buttonTitled(*cell->contentView(), "回复（2）")->sendActionsForControlEvents(ui::Control::TouchUpInside);
  EXPECT_EQ(resumed, (std::vector<std::pair<int, int>>{{3002, 1}}));
}

TEST_F(CommentCellTest, AReusedRowShowsOnlyItsOwnReplies) {
  makeRow();
  fill(comment(3002, kLi, "评论", 5, twoReplies()));
  // Going from two replies to one shows whether the old block is cleared: a leftover entry would
  // raise both counts checked below.
  fill(comment(3001, kWang, "评论", 0, Value::array({replyEntry("4003", kLi, "谢谢", "3001")})));
  const auto entries = entriesOf(*cell);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->subListModel().content, "谢谢");
  EXPECT_EQ(cell->repliesView()->subviews().size(), 2u) << "one entry and its button";
  // A comment without replies must remove the block itself, not just empty it, since the row's
  // height then uses the base without a block.
  fill(comment(3003, kZhang, "评论"));
  EXPECT_FALSE(cell->repliesView());
  EXPECT_TRUE(entriesOf(*cell).empty());
}

TEST_F(CommentCellTest, PraiseOutcomesByTypeAndCode) {
  signIn();
  // The same code means different things by type: 0 is a success for news but "already praised"
  // for guides, where 1 is the success. An unlisted news code such as 3 shows nothing, while a
  // reply with no code at all counts as a failure.
  const struct {
    int type;
    Value reply;
    std::vector<ui::Application::BriefMessage> shown;
    bool counted;
  } cases[] = {
      {0, reply(0, "点赞成功"), {success("点赞成功")}, true},
      {0, reply(-1, "已赞"), {error("您已经赞过了")}, false},
      {0, reply(3, "其他"), {}, false},
      {0, Value{{"msg", "无code"}}, {error("对不起，点赞失败")}, false},
      {1, reply(1, "成功"), {success("点赞成功")}, true},
      {1, reply(0, "已赞"), {error("您已经赞过了")}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump() + " type " + std::to_string(c.type));
    // The record and the overlays outlast a row, so both are emptied for every case; otherwise one
    // case's result would be checked against the next one's expectation.
    resumed.clear();
    makeRow(c.type);
    server.on(c.type == 0 ? kPraiseRoute : kGuidePraiseRoute, FakeReply::json(c.reply));
    fill(comment(3002, kLi, "评论", 5));
    messages();
    // The pointer is kept so that the checks after the answer concern the same button, whatever
    // its title is by then.
    auto praise = praiseButton();
    ASSERT_TRUE(praise);
    praise->sendActionsForControlEvents(ui::Control::TouchUpInside);
    // The button is disabled while its request is under way, which keeps a second tap from sending
    // the praise twice. Every outcome in the table must enable it again.
    EXPECT_FALSE(praise->isEnabled());
    idle();
    EXPECT_TRUE(praise->isEnabled());
    EXPECT_EQ(messages(), c.shown);
    const std::vector<std::pair<int, int>> counted = {{3002, 0}};
    using Calls = std::vector<std::pair<int, int>>;
    EXPECT_EQ(resumed, c.counted ? counted : Calls());
  }
  const auto news = requests(kPraiseRoute);
  ASSERT_FALSE(news.empty());
  EXPECT_EQ(namesOf(news[0]), (std::vector<std::string>{"c", "a", "id", "type", "userid", "sign"}));
  EXPECT_EQ(news[0].param("id"), "3002");
  EXPECT_EQ(news[0].param("type"), "2");
  // The news signature covers the user id followed by the comment id, here "10086" + "3002". The
  // order matters, as the text is hashed as one string.
  EXPECT_EQ(news[0].param("sign"), signOf(std::string(kDoctor) + "3002"));
  const auto guide = requests(kGuidePraiseRoute);
  ASSERT_FALSE(guide.empty());
  // The guide route signs the user id alone, so the two types can't share one signature.
  EXPECT_EQ(guide[0].param("sign"), signOf(kDoctor));

  // A failed request.
  makeRow();
  // An HTTP error ends in the same message as a reply without a code, and the button has to come
  // back here too.
  server.on(kPraiseRoute, FakeReply::text("", "text/html", 500));
  fill(comment(3002, kLi, "评论", 5));
  messages();
  praiseButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
  idle();
  EXPECT_EQ(messages(), (std::vector<ui::Application::BriefMessage>{error("对不起，点赞失败")}));
  EXPECT_TRUE(praiseButton()->isEnabled());
}

TEST_F(CommentCellTest, ALatePraiseCountsForTheCommentTapped) {
  signIn();
  makeRow();
  auto slow = FakeReply::json(reply(0, "点赞成功"));
  // The delay leaves time to refill the row between the tap and the answer.
  slow.delay = 0.3;
  server.on(kPraiseRoute, slow);
  fill(comment(3002, kLi, "评论", 5));
  praiseButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
  // The row is shown again for another comment before the answer comes.
  fill(comment(3001, kWang, "评论", 7));
  // The disabled state belongs to the comment with the praise under way, not to the row. Were it
  // left on the row, comment 3001 couldn't be praised until 3002's answer came.
  EXPECT_TRUE(buttonTitled(*cell->contentView(), "赞 （7）")->isEnabled()) << "another comment takes praises at once";
  idle();
  // The answer is credited to 3002 although the row now shows 3001, so the model must be held from
  // the moment of the tap.
  EXPECT_EQ(resumed, (std::vector<std::pair<int, int>>{{3002, 0}}));
  EXPECT_EQ(requests(kPraiseRoute).at(0).param("id"), "3002");
}

TEST_F(CommentCellTest, ACommentWithoutAnIdIsNotPraised) {
  signIn();
  makeRow();
  server.on(kPraiseRoute, FakeReply::json(reply(0, "点赞成功")));
  // The id "abc" is not a number and so can't name a comment. The tap must end in the failure
  // message without a request, even though the server would have accepted one.
  fill(comment("abc", kLi, "评论", 5));
  messages();
  praiseButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
  idle();
  EXPECT_TRUE(requests(kPraiseRoute).empty());
  EXPECT_EQ(messages(), (std::vector<ui::Application::BriefMessage>{error("对不起，点赞失败")}));
  EXPECT_TRUE(resumed.empty());
}

// This row measures both texts at 12 points, the name over the full width and the text over the
// width less 84. On a 375-point screen both take one line, giving 14.4 + 25 + 14.4 = 53.8.
TEST(SubCommentCellTest, HeightIsNameAndTextAndTwentyFive) {
  const double width = ui::Screen::main().bounds().width();
  const SubListModel reply =
      SubListModel::from(replyEntry("4001", person("20003", "张华"), "同意王芳的看法，老年患者尤其要个体化。", "3002"));
  EXPECT_DOUBLE_EQ(SubCommentCell::getCellHeightWithModel(reply),
                   measure("张华", 12, width) + 25 + measure(reply.content, 12, width - 84));
  auto cell = std::make_shared<SubCommentCell>();
  cell->setCommentModel(reply);
  EXPECT_EQ(cell->lbName()->text(), "张华");
  // The label's height constraint has to equal the text part of the row's height; if the two were
  // measured differently, the text would be cut or leave a gap.
  EXPECT_DOUBLE_EQ(cell->lbContextHeight()->constant(), measure(reply.content, 12, width - 84));
}

}  // namespace
}  // namespace news_test
