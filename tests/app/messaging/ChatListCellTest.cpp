/*
 * Checks one row of the conversation list, ChatListCell, built without a client or a list screen.
 * A helper gives the cell its frame and unread count and lays it out; the tests then read the
 * labels' text, frames and fonts. Values set after that show in the frames only once the cell is
 * laid out again, so the tests call layoutIfNeeded before each new reading.
 */
#include "Messaging/ChatListCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/Sandbox.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace messaging_test {
namespace {

class ChatListCellTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;

  static std::shared_ptr<ChatListCell> laidOut(std::int64_t unread) {
    auto cell = std::make_shared<ChatListCell>();
    cell->setFrame({0, 0, 375, ChatListCell::kHeight});
    cell->setUnreadCount(unread);
    cell->layoutIfNeeded();
    return cell;
  }
};

// The count picks one of three looks: kDot (-1) gives a small dot without text, zero and -2 give
// nothing, and a positive count gives a badge. 99 is still printed as it is, while 100 becomes
// "99+".
TEST_F(ChatListCellTest, TheUnreadMarkIsADotNothingOrACountedBadge) {
  struct Case {
    std::int64_t count;
    bool shown;
    const char* text;
    ui::Rect frame;
    double fontSize;
  };
  const Case cases[] = {
      {-1, true, "", {50, 2, 10, 10}, 11},
      {0, false, "", {}, 0},
      {-2, false, "", {}, 0},
      {1, true, "1", {47, 1, 16, 16}, 13},
      {8, true, "8", {47, 1, 16, 16}, 13},
      {9, true, "9", {47, 1, 16, 16}, 8},
      {10, true, "10", {47, 1, 16, 16}, 10},
      {98, true, "98", {47, 1, 16, 16}, 10},
      {99, true, "99", {47, 1, 16, 16}, 8},
      {100, true, "99+", {47, 1, 16, 16}, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    auto mark = laidOut(c.count)->unreadLabel();
    EXPECT_EQ(!mark->isHidden(), c.shown);
    // A hidden mark's text, frame and font are not compared, so the empty values in those cases
    // claim nothing.
    if (!c.shown) continue;
    EXPECT_EQ(mark->text(), c.text);
    EXPECT_EQ(mark->frame(), c.frame);
    EXPECT_EQ(mark->backgroundColor(), ui::Color::redColor());
    // Each radius is half the side, which makes the mark a circle: 10 / 2 = 5 for the dot, 16 / 2
    // = 8 for the badge.
    EXPECT_EQ(mark->cornerRadius(), c.count == ChatListCell::kDot ? 5 : 8);
    if (c.count > 0) {
      EXPECT_EQ(mark->font().pointSize, c.fontSize);
    }
  }
}

TEST_F(ChatListCellTest, ACellReusedFromACountTurnsIntoAPlainDot) {
  auto cell = laidOut(12);
  ASSERT_EQ(cell->unreadLabel()->text(), "12");
  cell->prepareForReuse();
  cell->setUnreadCount(ChatListCell::kDot);
  cell->layoutIfNeeded();
  // The label is fetched once and read again after the later change, so the cell has to restyle
  // this same label, not put another in its place.
  auto mark = cell->unreadLabel();
  EXPECT_FALSE(mark->isHidden());
  EXPECT_EQ(mark->text(), "");
  EXPECT_EQ(mark->frame(), (ui::Rect{50, 2, 10, 10}));
  EXPECT_EQ(mark->cornerRadius(), 5);
  // And back: the dot's size does not stay with a count.
  cell->setUnreadCount(3);
  cell->layoutIfNeeded();
  EXPECT_EQ(mark->frame(), (ui::Rect{47, 1, 16, 16}));
  EXPECT_EQ(mark->cornerRadius(), 8);
}

// The avatar ends at 10 + 45 = 55, and both texts start 10 further on, at 65. The time ends at 239
// + 120 = 359, 16 short of the row's 375.
TEST_F(ChatListCellTest, TheRowShowsAvatarNameDetailAndTimeWhereTheyBelong) {
  auto cell = laidOut(0);
  cell->setName("张三");
  cell->setDetailMsg("这是我昨天的血压记录");
  cell->setTime("09:10");
  cell->setPlaceholderImage(ui::Image::named("doctor_defaultImage"));
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->textLabel()->text(), "张三");
  EXPECT_EQ(cell->textLabel()->frame(), (ui::Rect{65, 7, 175, 20}));
  EXPECT_EQ(cell->detailLabel()->text(), "这是我昨天的血压记录");
  EXPECT_EQ(cell->detailLabel()->frame(), (ui::Rect{65, 30, 275, 20}));
  EXPECT_EQ(cell->timeLabel()->text(), "09:10");
  EXPECT_EQ(cell->timeLabel()->frame(), (ui::Rect{239, 7, 120, 16}));
  EXPECT_EQ(cell->imageView()->frame(), (ui::Rect{10, 7, 45, 45}));
  EXPECT_EQ(cell->imageView()->image(), ui::Image::named("doctor_defaultImage"));
  auto table = ui::TableView::create();
  EXPECT_EQ(ChatListCell::tableViewHeightForRowAtIndexPath(*table, {0, 0}), 60);
}

// A peer's name or text may be megabytes: the row keeps a bounded prefix of each.
TEST_F(ChatListCellTest, ANameOrDetailOfMegabytesKeepsABoundedPrefix) {
  struct Case {
    const char* what;
    std::string text;
    std::string kept;
  };
  // std::string's repeat constructor takes a single char, and 字 is three bytes in UTF-8, so it
  // needs a helper of its own.
  const auto repeated = [](const std::string& piece, int times) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  std::vector<Case> cases;
  cases.push_back({"a name as it is", "张三", "张三"});
  cases.push_back({"200 characters whole", std::string(200, 'a'), std::string(200, 'a')});
  // A cut text is 199 characters and the ellipsis, 200 in all; a text of exactly 200 is kept
  // whole.
  std::string keptLatin(199, 'n');
  keptLatin += "…";
  // The limit counts characters, not bytes: this kept text is 600 bytes long, and no character may
  // be split.
  std::string keptChinese = repeated("字", 199);
  keptChinese += "…";
  cases.push_back({"3 M characters", std::string(3'000'000, 'n'), keptLatin});
  cases.push_back({"10 MB of Chinese", repeated("字", 3'500'000), keptChinese});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto cell = laidOut(0);
    cell->setName(c.text);
    cell->setDetailMsg(c.text);
    cell->layoutIfNeeded();
    // The getter returns the shortened name too, so the cell can't be used to get the full one
    // back.
    EXPECT_EQ(cell->name(), c.kept);
    EXPECT_EQ(cell->textLabel()->text(), c.kept);
    EXPECT_EQ(cell->detailLabel()->text(), c.kept);
  }
}

}  // namespace
}  // namespace messaging_test
