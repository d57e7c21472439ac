// The rows of the feeds: the praise names row, the comment rows of both kinds, the
// real-name post cell with its fold, media, bar, marker and inline table, the anonymous post
// cell, and the heights the feeds give them; odd posts included.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Circle/BoolEstance.h"
#include "Circle/CircleMeasure.h"
#include "Circle/FalseDetailCell.h"
#include "Circle/FalseRelaNameTableViewCell.h"
#include "Circle/PhotoContainer.h"
#include "Circle/RelaDetailCell.h"
#include "Circle/RelaNameTableCell.h"
#include "Circle/RelaNameView.h"
#include "Circle/RelaPraiseCell.h"
#include "CircleFixture.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LinkedTextView.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;

// Five of these lines make 84 points, the height above which a post's text folds. Most expected
// heights below are built from this value.
constexpr double kLine = 16.8;  // one line of the 14-point font
const ui::Color kAccent = CircleMeasure::colour("#0dc3ce");
const ui::Color kGrey = CircleMeasure::colour("#666666");

// The ids run on from 10001 while the names repeat after seven, so lists of up to seven hold
// distinct names.
std::vector<PraiseModel> cellPraisers(int count) {
  const char* names[] = {"王芳", "张伟", "刘洋", "黄敏", "陈静", "孙磊", "李明"};
  std::vector<PraiseModel> list;
  for (int i = 0; i < count; ++i) list.push_back({std::to_string(10001 + i), names[i % 7]});
  return list;
}
// Without an addressee `touser` stays empty, which makes a plain comment instead of a reply. The
// id is derived from the author, so two comments by one author share it unless a test sets
// another.
CommentSecondModel cellComment(const std::string& author, const std::string& text, const std::string& addressee = "") {
  CommentSecondModel made;
  made.id = "c" + author;
  made.user.userid = "1";
  made.user.nickname = author;
  made.content = text;
  if (!addressee.empty()) {
    made.touser.userid = "2";
    made.touser.nickname = addressee;
  }
  return made;
}
// A text of `lines` full lines of the post width (25 wide characters each).
std::string lines(int count) {
  // Because the lines are exactly full, one more character starts a new line; the fold test relies
  // on this.
  std::string text;
  for (int i = 0; i < count * 25; ++i) text += "字";
  return text;
}
// Full pictures and thumbnails get the same number of entries. A test that needs them to differ
// adds to one list afterwards.
RelaNameMode withPictures(int count, const std::string& text = "文字") {
  RelaNameMode post;
  post.id = "1";
  post.content = text;
  for (int i = 0; i < count; ++i) {
    post.imgs.push_back("http://127.0.0.1:9/p" + std::to_string(i) + ".png");
    post.minimgs.push_back("http://127.0.0.1:9/s" + std::to_string(i) + ".png");
  }
  return post;
}

class CircleCellsTest : public CircleTest {
 protected:
  std::shared_ptr<ui::TableView> table = ui::TableView::create({0, 0, 375, 600});

  // Fills the cell first, then gives it the height that rowHeight computes for the same post, then
  // forces layout. The frames read by the tests are therefore final, and the cell is checked in
  // the room its row would have.
  std::shared_ptr<RelaNameTableCell> build(const RelaNameMode& post) {
    auto cell = RelaNameTableCell::create();
    cell->setUpCountomCell(post, post.nickname, post.nickname + "  主任医师", post.userid);
    cell->setFrame({0, 0, 375, RelaNameView::rowHeight(post)});
    cell->layoutIfNeeded();
    return cell;
  }
};

TEST_F(CircleCellsTest, ThePraiseNamesShowFiveAndTheCountFromSix) {
  // The suffix depends on praiseNum and not on the number of names listed: three names with a
  // count of "9" still end in 等9人. Seven names are cut to five before 等7人, and a count that is no
  // number adds nothing.
  struct Case {
    int listed;
    const char* praiseNum;
    const char* text;
  } cases[] = {{5, "5", "王芳,张伟,刘洋,黄敏,陈静"},
               {7, "7", "王芳,张伟,刘洋,黄敏,陈静等7人"},
               {3, "9", "王芳,张伟,刘洋等9人"},
               {1, "abc", "王芳"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto row = RelaPraiseCell::cellWithTableView(*table);
    // The flag lives in a shared instance and may already be false, so it is raised first to prove
    // that filling the row lowers it.
    BoolEstance::sharedInstance()->setIsCommit(true);
    row->initThePraiseUser(cellPraisers(c.listed), c.praiseNum);
    EXPECT_FALSE(BoolEstance::sharedInstance()->isCommit());
    ASSERT_TRUE(row->linkedTextView1());
    EXPECT_EQ(row->linkedTextView1()->text(), c.text);
    const auto links = row->linkedTextView1()->links();
    EXPECT_EQ(links.size(), static_cast<std::size_t>(std::min(c.listed, 5)));
    const auto& text = row->linkedTextView1()->attributedText();
    EXPECT_EQ(text.attributesAt(0).foregroundColor, kAccent) << "names are links";
    // The names have two characters, so position 2 is the first comma. A row with a single name
    // has no such position and is left out.
    if (c.listed > 1) {
      EXPECT_EQ(text.attributesAt(2).foregroundColor, kGrey) << "the comma is not";
    }
    EXPECT_EQ(text.lineSpacing(), 3);
    EXPECT_EQ(row->linkedTextView1()->frame().x(), 26);
  }
  // A second fill leaves one icon and one text.
  auto row = RelaPraiseCell::cellWithTableView(*table);
  row->initThePraiseUser(cellPraisers(2), "2");
  row->initThePraiseUser(cellPraisers(1), "1");
  int texts = 0;
  // Looks through the real subviews, because linkedTextView1() would return just one text even if
  // the earlier one were still on the row.
  for (const auto& view : row->contentView()->subviews()) texts += std::dynamic_pointer_cast<ui::LinkedTextView>(view) != nullptr;
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(row->linkedTextView1()->text(), "王芳");
}

TEST_F(CircleCellsTest, ThePraiseRowHeight) {
  RelaNameMode post;
  EXPECT_EQ(RelaPraiseCell::getPraiseCellHeight(post), 0) << "nobody praised";
  post.praiselist = cellPraisers(5);
  post.praiseNum = "5";
  EXPECT_EQ(RelaPraiseCell::getPraiseCellHeight(post), kLine + 7);
  post.praiselist = cellPraisers(7);
  post.praiseNum = "3";
  // With seven names listed and a count of 3 no text line is measured, and what remains is the 7
  // points that were added to the line above.
  EXPECT_EQ(RelaPraiseCell::getPraiseCellHeight(post), 7) << "six or more listed, fewer praises";
  post.praiseNum = "12";
  const double twelve = RelaPraiseCell::getPraiseCellHeight(post);
  post.praiseNum = "123456789";
  // The long count gives the same height as "12", so a huge number cannot make the row grow.
  EXPECT_EQ(RelaPraiseCell::getPraiseCellHeight(post), twelve) << "the count is measured as 123";
}

TEST_F(CircleCellsTest, PraiseNamesRestWhileTheFeedIsDraggedAndTheFirstOfANameIsAsked) {
  auto row = RelaPraiseCell::cellWithTableView(*table);
  RelaNameMode post;
  // Two people with different ids share one name, so the name alone cannot tell them apart.
  post.praiselist = {{"10001", "王芳"}, {"10002", "王芳"}};
  post.praiseNum = "2";
  row->setModel(post);
  row->initThePraiseUser(post.praiselist, post.praiseNum);
  // The repeated fill would double the touch zones if the earlier ones stayed.
  row->initThePraiseUser(post.praiselist, post.praiseNum);
  EXPECT_EQ(row->linkedTextView1()->links(), (std::vector<std::string>{"王芳", "王芳"}));
  int zones = 0;
  // Zones are found by their accessibility label. The list of links keeps both entries, while the
  // view carries a single zone for the shared name.
  for (const auto& view : row->linkedTextView1()->subviews()) zones += view->accessibilityLabel() == "王芳";
  EXPECT_EQ(zones, 1) << "one name, one link";
  // The row takes its state from these two notifications: the first switches touches off for the
  // time of the drag, and the second must follow to switch them on again.
  base::NotificationCenter::defaultCenter().post("Scroll");
  EXPECT_FALSE(row->linkedTextView1()->isUserInteractionEnabled());
  base::NotificationCenter::defaultCenter().post("ScrollEnd");
  EXPECT_TRUE(row->linkedTextView1()->isUserInteractionEnabled());
  // Events are logged for the whole run, so the count before the tap marks where this test's own
  // events begin.
  const auto before = eventCount();
  row->linkedTextView1()->tapLink("王芳");
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"yqListPraiseName"}));
}

TEST_F(CircleCellsTest, CommentRowsColourTheNamesAndKeepOneZonePerName) {
  auto row = RelaDetailCell::cellWithTableView(*table);
  const CommentSecondModel reply = cellComment("李四", "好的", "张三");
  // The row needs the comment and the addressee flag before relaNameDetailView builds the text and
  // the zones from them.
  row->setCommMode(reply);
  row->setIsTouser(true);
  row->relaNameDetailView(reply);
  EXPECT_EQ(row->contentLabel()->text(), "李四回复张三：好的");
  // Positions in 李四回复张三：好的 are counted in characters: 0 and 1 the author, 2 and 3 回复, 4 and 5 the
  // addressee, 6 the colon.
  const auto& text = *row->contentLabel()->attributedText();
  EXPECT_EQ(text.attributesAt(0).foregroundColor, kAccent);
  EXPECT_EQ(text.attributesAt(2).foregroundColor, kGrey) << "回复";
  EXPECT_EQ(text.attributesAt(4).foregroundColor, kAccent) << "张三";
  EXPECT_EQ(text.attributesAt(6).foregroundColor, kGrey) << "the colon";
  ASSERT_EQ(row->nameZones().size(), 2u);
  EXPECT_EQ(row->nameZones()[1]->frame(), ui::Rect(86, 0, 50, 30));

  // Fills the same row again, as a table does when it reuses a cell. The reply left two zones, and
  // a plain comment must end with one, or a tap could land on the old addressee.
  const CommentSecondModel plain = cellComment("张三", "你好");
  row->setCommMode(plain);
  row->setIsTouser(false);
  row->relaNameDetailView(plain);
  EXPECT_EQ(row->contentLabel()->text(), "张三：你好");
  EXPECT_EQ(row->contentLabel()->attributedText()->attributesAt(1).foregroundColor, kAccent);
  EXPECT_EQ(row->contentLabel()->attributedText()->attributesAt(2).foregroundColor, kGrey);
  ASSERT_EQ(row->nameZones().size(), 1u) << "one zone after reuse";
  EXPECT_EQ(row->nameZones()[0]->frame(), ui::Rect(16, 0, 50, 30));
  // Counts the buttons in the view itself, since a zone dropped from nameZones() could still be on
  // screen and take taps.
  int buttons = 0;
  for (const auto& view : row->contentView()->subviews()) buttons += std::dynamic_pointer_cast<ui::Button>(view) != nullptr;
  EXPECT_EQ(buttons, 1);

  // One text line plus 5 points. The five blanks compared next give the height of an empty
  // comment.
  EXPECT_EQ(RelaDetailCell::getCellHeightComment(plain), kLine + 5);
  EXPECT_EQ(RelaDetailCell::getCellHeightComment(cellComment("张三", "     ")), RelaDetailCell::getCellHeightComment(cellComment("张三", "")))
      << "blanks are not measured";
}

TEST_F(CircleCellsTest, AnAnonymousCommentsPraiseTurnsOverOnlyWhenAccepted) {
  signIn(doctor());
  host(ui::ViewController::create());
  const char* route = "index.interface.php?a=praise&m=praise";
  auto row = FalseDetailCell::cellWithTableView(*table);
  CommentSecondModel shown = cellComment("李四", "好的", "张三");
  shown.id = "2051";
  shown.praisecount = "4";
  shown.is_praise = "0";
  RelaNameDetailMode post;
  post.id = "205";
  std::vector<std::pair<std::string, std::string>> turned;
  // Records each call with its comment id and state, so both a missing call and a call for the
  // wrong comment show up.
  row->setResumeBlock([&](const std::string& id, const std::string& state) { turned.emplace_back(id, state); });
  row->setCommitModel(shown);
  row->setMode(post);
  row->setIs_praise("0");
  row->showComment();
  // Unlike the real-name row, the author stands in a button of its own, so the label starts at 回复.
  // The colon here is the narrow one.
  EXPECT_EQ(row->contentLabel()->text(), "回复张三:好的");
  EXPECT_EQ(row->nameButton()->titleForState(ui::Control::Normal), "李四");
  EXPECT_EQ(row->praiselabel()->text(), "(4)");
  ASSERT_TRUE(row->praiseBtn()->backgroundImageForState(ui::Control::Normal));
  EXPECT_EQ(row->praiseBtn()->backgroundImageForState(ui::Control::Normal)->name(), "z.png");

  // A code other than 0 must leave the praise as it was, though the request did go out with the
  // comment's own id, not the post's id 205.
  server.on(route, FakeReply::json({{"code", 3}, {"msg", "忙"}}));
  row->praiseButtonAction();
  land();
  EXPECT_TRUE(turned.empty()) << "a refusal turns nothing over";
  EXPECT_EQ(server.requestsTo(route).back().param("commentid"), "2051");
  EXPECT_EQ(server.requestsTo(route).back().param("type"), "2");

  // A late answer counts for the comment shown at the tap, though the row shows another now.
  FakeReply slow = FakeReply::json({{"code", 0}});
  // The delay leaves time to fill the row with another comment before the answer arrives.
  slow.delay = 0.3;
  server.on(route, slow);
  row->praiseButtonAction();
  CommentSecondModel other = cellComment("王五", "嗯");
  row->setCommitModel(other);
  row->setIs_praise("1");
  row->showComment();
  land();
  ASSERT_TRUE(harness.runUntil([&] { return !turned.empty(); }));
  // Both values belong to the moment of the tap: id "2051" and state "0", the state before the
  // praise. The comment shown now has state "1", which must not leak into the call.
  EXPECT_EQ(turned, (std::vector<std::pair<std::string, std::string>>{{"2051", "0"}}));

  // The praised state swaps the picture from z.png to Dz.png, and the new count is shown in
  // brackets.
  shown.praisecount = "5";
  shown.is_praise = "1";
  row->setCommitModel(shown);
  row->showComment();
  EXPECT_EQ(row->praiselabel()->text(), "(5)");
  ASSERT_TRUE(row->praiseBtn()->backgroundImageForState(ui::Control::Normal));
  EXPECT_EQ(row->praiseBtn()->backgroundImageForState(ui::Control::Normal)->name(), "Dz.png");

  // Taken before the offline tap and the visitor's tap, so that one comparison at the end covers
  // both.
  const auto sent = server.requestsTo(route).size();
  base::Reachability::shared().setOverride(base::Reachability::Status::notReachable);
  row->praiseButtonAction();
  EXPECT_EQ(harness.briefMessages(), std::vector<std::string>{"网络异常，请检查网络连接"});
  // Reachability is shared, so it is put back before the visitor's tap, which has to be tested
  // with the network up, and before later tests run.
  base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
  signIn(visitor());
  int logins = 0;
  auto token = base::NotificationCenter::defaultCenter().addObserver("login", [&](const base::Notification&) { ++logins; });
  row->praiseButtonAction();
  // The observer holds a reference to the local counter, so it has to be removed before the test
  // ends.
  base::NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(logins, 1);
  land();
  EXPECT_EQ(server.requestsTo(route).size(), sent) << "offline and a visitor send nothing";
  // An empty comment without an addressee takes no room at all, while the short reply takes one
  // line.
  EXPECT_EQ(FalseDetailCell::getCellFalseHeight(cellComment("李四", "")), 0);
  EXPECT_EQ(FalseDetailCell::getCellFalseHeight(shown), kLine);
}

TEST_F(CircleCellsTest, TheTextFoldsAboveFiveLines) {
  RelaNameMode post = withPictures(0, lines(5));
  // Five lines of 16.8 are 84, and the limit itself still counts as fitting.
  EXPECT_EQ(RelaNameTableCell::getContentTextHeight(post), 84) << "exactly 84: not folded";
  auto cell = build(post);
  EXPECT_FALSE(cell->allTextButton());
  post.content = lines(5) + "字";
  // A sixth line would need 100.8 points. The folded height is 84.00001, a hair above the limit,
  // so a folded text can be told from one that just fills five lines.
  EXPECT_EQ(RelaNameTableCell::getContentTextHeight(post), 84.00001);
  cell = build(post);
  ASSERT_TRUE(cell->allTextButton());
  EXPECT_EQ(cell->contentText()->frame().height(), 84.00001);
  EXPECT_EQ(cell->contentText()->lineBreakMode(), ui::LineBreakMode::TruncateTail);
  EXPECT_EQ(cell->allTextButton()->frame().y(), 69 + 84.00001);
  EXPECT_EQ(cell->allTextButton()->accessibilityLabel(), "查看全文");
  // The bar stands 30 points below a folded text instead of the usual 20, which makes room for the
  // button between them.
  EXPECT_EQ(cell->bar().view->frame().y(), 69 + 84.00001 + 30);
  // Unfolding gives the text its full six lines, 100.8 points, and the button stays so that the
  // text can be folded again.
  post.isShow = true;
  EXPECT_DOUBLE_EQ(RelaNameTableCell::getContentTextHeight(post), 6 * kLine);
  cell = build(post);
  EXPECT_EQ(cell->allTextButton()->accessibilityLabel(), "收起");
  EXPECT_DOUBLE_EQ(cell->contentText()->frame().height(), 6 * kLine);
}

TEST_F(CircleCellsTest, TheBarMovesForThePicturesOrTheLinkCard) {
  // Beyond the first picture the shift follows the rows of three: 76 for one row, 141 for two, 206
  // for three, 65 more per row. Twelve pictures count as nine. A link card takes the place of the
  // pictures, so seven with a card shift by 77 and not by 206.
  struct Case {
    int pictures;
    bool card;
    const char* text;
    double shift;
  } cases[] = {{0, false, "文字", 0},  {1, false, "文字", 136}, {3, false, "文字", 76},  {4, false, "文字", 141},
               {6, false, "文字", 141}, {7, false, "文字", 206}, {12, false, "文字", 206}, {0, true, "文字", 77},
               {0, true, "", 41},      {7, true, "文字", 77}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pictures) + (c.card ? " with a card" : "") + c.text);
    RelaNameMode post = withPictures(c.pictures, c.text);
    if (c.card) post.share.share_link = "http://127.0.0.1:9/a";
    auto cell = build(post);
    // The bar's place before any shift. With one line of text it is 69 + 16.8 + 20 = 105.8, so
    // four pictures put the bar at 246.8; without text the gap is 30 and the place is 99.
    const double first = 69 + (post.content.empty() ? 0 : kLine) + (post.content.empty() ? 30 : 20);
    EXPECT_DOUBLE_EQ(cell->bar().view->frame().y(), first + c.shift);
    EXPECT_EQ(static_cast<bool>(cell->linkCard()), c.card);
    if (cell->photoC()) {
      // A single picture stands 120 high in its 152-point room.
      const double pictures = c.pictures == 1 ? 120 : cell->photoC()->frame().height();
      EXPECT_LE(cell->photoC()->frame().y() + pictures, cell->bar().view->frame().y()) << "the grid never covers the bar";
      int shown = 0;
      // Hidden tiles are left out of the count, so the grid may hold more views than it shows.
      for (const auto& tile : cell->photoC()->subviews()) shown += !tile->isHidden();
      EXPECT_EQ(shown, std::min(c.pictures, 9));
    }
  }
}

TEST_F(CircleCellsTest, TheMarkerTellsTheOwnPostAndTheAskedAuthors) {
  signIn(doctor());
  RelaNameMode post = withPictures(0);
  post.userid = kPid;
  auto cell = build(post);
  EXPECT_EQ(cell->deletBtn()->titleForState(ui::Control::Normal), "     删除");
  EXPECT_EQ(cell->addFriendBtn()->accessibilityLabel(), "删除");
  // The tag separates the two uses of the button: 20001 on an own post for deleting, 20002 on
  // another author's post for the friend request.
  EXPECT_EQ(cell->addFriendBtn()->tag(), 20001);
  // Relations 2, 3 and 4 hide the button; 0, 1 and an empty relation show it. Its title and tag
  // are set in either case.
  struct Case {
    const char* relation;
    bool shown;
  } cases[] = {{"0", true}, {"1", true}, {"2", false}, {"3", false}, {"4", false}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relation);
    post.userid = "10002";
    post.relation = c.relation;
    cell = build(post);
    EXPECT_EQ(!cell->addFriendBtn()->isHidden(), c.shown);
    EXPECT_EQ(cell->deletBtn()->titleForState(ui::Control::Normal), "     好友");
    EXPECT_EQ(cell->addFriendBtn()->tag(), 20002);
  }
  // A friend request marks the asked doctor's posts only.
  post.relation = "0";
  // Two cells are alive at once with different authors, so the notification reaches both and each
  // must compare the pid with its own post.
  auto asked = build(post);
  post.userid = "10003";
  auto other = build(post);
  base::NotificationCenter::defaultCenter().post("addFriend", nullptr, base::Value{{"pid", "10002"}});
  asked->layoutIfNeeded();
  other->layoutIfNeeded();
  EXPECT_TRUE(asked->addFriendBtn()->isHidden());
  // The cell writes the new relation into its model as well. Relation 3 is one of the hidden ones,
  // so the marker stays away when the cell is laid out again.
  EXPECT_EQ(asked->model().relation, "3");
  EXPECT_FALSE(other->addFriendBtn()->isHidden());
}

TEST_F(CircleCellsTest, TheInlineTableAndTheMoreCommentsLine) {
  RelaNameMode post = withPictures(0);
  for (int i = 0; i < 5; ++i) post.commlist.push_back(cellComment("张三", "你好"));
  // Five comments are listed and the total is five, so nothing is left to announce. The line
  // appears from a total of six, though the list has not grown.
  post.commentNum = "5";
  EXPECT_FALSE(build(post)->moreComments());
  post.commentNum = "6";
  auto cell = build(post);
  ASSERT_TRUE(cell->moreComments());
  EXPECT_EQ(cell->moreComments()->text(), "查看全部6条评论");
  EXPECT_EQ(cell->tableView()->frame().height(), RelaNameTableCell::getCellHeight(post));
  // A comment row takes 16.8 + 5 + 7 = 28.8 points, so five take 144. The table's frame must match
  // this sum, or its last rows would be cut off.
  EXPECT_EQ(RelaNameTableCell::getCellHeight(post), 5 * (kLine + 5 + 7)) << "no praisers: no praise gap";
  post.praiselist = cellPraisers(1);
  post.praiseNum = "1";
  // One praiser adds the praise row of 16.8 + 7 and a further gap of 7, which brings the table to
  // 174.8.
  EXPECT_EQ(RelaNameTableCell::getCellHeight(post), 5 * (kLine + 5 + 7) + kLine + 7 + 7);
}

TEST_F(CircleCellsTest, RowHeights) {
  struct Case {
    const char* what;
    RelaNameMode post;
    double height;
  } cases[] = {
      {"one line, nothing else", withPictures(0), kLine + 10 + 114},
      {"empty text", withPictures(0, ""), 27 + 10 + 114},
      {"one picture", withPictures(1), kLine + 136 + 10 + 114},
      {"three", withPictures(3), kLine + 76 + 10 + 114},
      {"five", withPictures(5), kLine + 141 + 10 + 114},
      {"nine", withPictures(9), kLine + 206 + 10 + 114},
      {"folded", withPictures(0, lines(8)), 84.00001 + 10 + 10 + 114},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(RelaNameView::rowHeight(c.post), c.height);
  }
  RelaNameMode carded = withPictures(7);
  carded.share.share_link = "http://127.0.0.1:9/a";
  EXPECT_DOUBLE_EQ(RelaNameView::rowHeight(carded), kLine + 77 + 10 + 114) << "a link card, whatever the pictures";
  carded.content = "";
  // Without text the card adds 41 instead of 77, and the empty text still counts as 27.
  EXPECT_DOUBLE_EQ(RelaNameView::rowHeight(carded), 27 + 41 + 10 + 114);
  RelaNameMode talked = withPictures(0);
  talked.commlist.push_back(cellComment("张三", "你好"));
  talked.commentNum = "6";
  // With a comment the gap of 10 becomes 19, and a total above five adds 20 for the line below:
  // 16.8 + 28.8 + 19 + 20 + 114 = 198.6. A total that is no number drops the 20.
  EXPECT_DOUBLE_EQ(RelaNameView::rowHeight(talked), kLine + (kLine + 5 + 7) + 19 + 20 + 114);
  talked.commentNum = "abc";
  EXPECT_DOUBLE_EQ(RelaNameView::rowHeight(talked), kLine + (kLine + 5 + 7) + 19 + 114);

  // The anonymous rows start from a fixed 183 and add the same picture room as the real-name
  // posts: 183 + 136 = 319 for one, 183 + 141 = 324 for four. Nine lines of text do not change it,
  // since the text box has a fixed height.
  struct Anonymous {
    int pictures;
    double height;
  } anonymous[] = {{0, 183}, {1, 319}, {2, 259}, {3, 259}, {4, 324}, {6, 324}, {7, 389}, {12, 389}};
  for (const auto& c : anonymous) {
    SCOPED_TRACE(c.pictures);
    EXPECT_EQ(FalseRelaNameTableViewCell::heightFor(withPictures(c.pictures, lines(9))), c.height);
  }
}

TEST_F(CircleCellsTest, TheAnonymousCellKeepsItsTextBoxAndMovesItsBarForPictures) {
  auto cell = FalseRelaNameTableViewCell::create();
  RelaNameMode post = withPictures(4, lines(9));
  cell->reloadThePicture(post.minimgs, post.content, 1);
  // The box keeps its 126 points although nine lines need more. It ends at 136, and the bar
  // without pictures follows 10 points below, at 146.
  EXPECT_EQ(cell->contentText()->frame(), ui::Rect(10, 10, 355, 126));
  EXPECT_EQ(cell->bar().view->frame().y(), 146 + 141);
  EXPECT_TRUE(cell->bar().bottomLine->isHidden());
  EXPECT_EQ(cell->bar().PraImageView->image()->name(), "D赞.png");
  // A separate cell is used so that no grid from the first fill can be present.
  auto bare = FalseRelaNameTableViewCell::create();
  bare->reloadThePicture({}, "文字", 0);
  EXPECT_EQ(bare->bar().view->frame().y(), 146);
  EXPECT_FALSE(bare->photoC());
}

TEST_F(CircleCellsTest, OddPostsBuildWithoutHanging) {
  RelaNameMode post = withPictures(3);
  // Four thumbnails now face three full pictures. The fourth one opens a second row, so the height
  // must use 141 and not 76, or the grid would run over the bar.
  post.minimgs.push_back("http://127.0.0.1:9/extra.png");
  post.praiseNum = "abc";
  post.commentNum = "";
  auto cell = build(post);
  EXPECT_EQ(cell->photoC()->picUrls().size(), 4u) << "the thumbnails shown, whatever the full pictures";
  EXPECT_EQ(RelaNameView::rowHeight(post), kLine + 141 + 10 + 114);

  // The clock runs over both measuring and building, because either could become very slow on such
  // a text. The height must still come out as the folded one.
  RelaNameMode huge = withPictures(0, std::string(100000, 'a'));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RelaNameTableCell::getContentTextHeight(huge), 84.00001);
  build(huge);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace circle_test
