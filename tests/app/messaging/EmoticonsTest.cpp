/*
 * Checks the translation between emoticons and the bracketed codes used in message texts, the
 * UTF-8 encoding behind the emoticons, and the panel on which the user picks them. The text tests
 * call static helpers and need no setup. The panel tests build a DXFaceView, find its keys by tag
 * or title among the grid's subviews, press them and read what the delegate recorded. The position
 * of a face in the emoticon list links the parts: it is also its index in the code table and its
 * tag on the grid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Messaging/ConvertToCommonEmoticonsHelper.h"
#include "Messaging/DXFaceDelegate.h"
#include "Messaging/DXFaceView.h"
#include "Messaging/Emoji.h"
#include "Messaging/EmojiEmoticons.h"
#include "Messaging/FacialView.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace messaging_test {
namespace {

using Helper = ConvertToCommonEmoticonsHelper;

// The list and the table must keep the same order, since entry i of one is checked against entry i
// of the other. Inserting a face in only one of them shifts the rest.
TEST(EmoticonsTest, EveryOneOfTheThirtyFiveTurnsIntoItsCodeAndBack) {
  const auto faces = EmojiEmoticons::allEmoticons();
  ASSERT_EQ(faces.size(), 35u);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const std::string code = EmojiEmoticons::table()[i].code;
    EXPECT_EQ(Helper::convertToCommonEmoticons(faces[i]), code) << i;
    EXPECT_EQ(Helper::convertToSystemEmoticons(code), faces[i]) << i;
  }
  EXPECT_EQ(faces.front(), "\xF0\x9F\x98\x8A");  // 😊 "[):]"
  EXPECT_EQ(faces.back(), "\xF0\x9F\x91\x8D");   // 👍 "[(D)]"
  EXPECT_EQ(Emoji::allEmoji(), faces);
}

TEST(EmoticonsTest, CodesInATextBecomeEmoticonsAndNothingElseChanges) {
  struct Case {
    // A base::Value and not a string, so that null and a number can be passed too; both give an
    // empty text.
    base::Value in;
    const char* out;
  };
  const Case cases[] = {
      {"ok[:D][(F)]", "ok\xF0\x9F\x98\x83\xF0\x9F\x8C\xB9"},
      {"", ""},
      {base::Value(), ""},
      {42, ""},
      // Codes match exactly, letter case included.
      {"[:d]", "[:d]"},
      {"[:D", "[:D"},
      {"[):][):]", "\xF0\x9F\x98\x8A\xF0\x9F\x98\x8A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Helper::convertToSystemEmoticons(c.in), c.out) << c.in.dump();
}

TEST(EmoticonsTest, EmoticonsBecomeCodesAndOthersPassUnchanged) {
  EXPECT_EQ(Helper::convertToCommonEmoticons("\xF0\x9F\x91\x8D\xF0\x9F\x91\x8D"), "[(D)][(D)]");
  // U+1F600 is not in the table.
  EXPECT_EQ(Helper::convertToCommonEmoticons("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Helper::convertToCommonEmoticons("医生好"), "医生好");
}

// The result has a fixed first byte F0 and three bytes of 6 bits each, 18 bits in all, which ends
// the range at 0x3FFFF. 0x1F44D splits into 1F, 11 and 0D, giving 9F, 91 and 8D. Below 0x10000
// UTF-8 uses shorter forms, so those give an empty string as well.
TEST(EmoticonsTest, ACodePointBecomesFourBytesOnlyWhereTheFormCarriesIt) {
  EXPECT_EQ(Emoji::emojiWithCode(0x1F44D), "\xF0\x9F\x91\x8D");
  EXPECT_EQ(Emoji::emojiWithCode(0x10000), "\xF0\x90\x80\x80");
  EXPECT_EQ(Emoji::emojiWithCode(0x3FFFF), "\xF0\xBF\xBF\xBF");
  for (int outside : {0xFFFF, 0x40000, 0x10FFFF, 0, -1}) EXPECT_EQ(Emoji::emojiWithCode(outside), "") << outside;
}

// Checks the faces on both sides of the gap, which would catch names numbered straight through it.
TEST(EmoticonsTest, TheNamedFacesAreTheUnicodeBlockOfEmoticons) {
  EXPECT_EQ(EmojiEmoticons::grinningFace(), Emoji::emojiWithCode(0x1F600));
  EXPECT_EQ(EmojiEmoticons::wearyCatFace(), Emoji::emojiWithCode(0x1F640));
  // U+1F641 to U+1F644 have no name here; the block goes on at U+1F645.
  EXPECT_EQ(EmojiEmoticons::faceWithNoGoodGesture(), Emoji::emojiWithCode(0x1F645));
  EXPECT_EQ(EmojiEmoticons::personWithFoldedHands(), Emoji::emojiWithCode(0x1F64F));
}

// What the input bar hears of the panel.
struct Heard : DXFaceDelegate {
  // Face and delete flag in order of arrival; the delete key comes with an empty face.
  std::vector<std::pair<std::string, bool>> chosen;
  int sent = 0;
  void selectedFacialView(const std::string& face, bool isDelete) override { chosen.emplace_back(face, isDelete); }
  void sendFace() override { ++sent; }
};

// The send key has no tag of its own (0, as the first face's), but a title.
std::shared_ptr<ui::Button> key(const FacialView& grid, int tag) {
  for (const auto& subview : grid.subviews()) {
    auto button = std::dynamic_pointer_cast<ui::Button>(subview);
    if (button && button->tag() == tag && button->currentTitle() != "发送") return button;
  }
  // Null tells that no key has the tag, which the check for tag 35 relies on. The other callers
  // dereference the result at once.
  return nullptr;
}

// Goes by the title, because tag 0 would also match the first face.
std::shared_ptr<ui::Button> sendKey(const FacialView& grid) {
  for (const auto& subview : grid.subviews())
    if (auto button = std::dynamic_pointer_cast<ui::Button>(subview); button && button->currentTitle() == "发送")
      return button;
  return nullptr;
}

class EmoticonPanelTest : public ::testing::Test {
 protected:
  // Declared before the panel so that it is in place when the panel is made and outlives it.
  testing_support::Sandbox sandbox;
  // The input bar's panel of 310 by 200 holds a grid of 300 by 190.
  std::shared_ptr<DXFaceView> panel = DXFaceView::create({0, 0, 310, 200});
  // Not attached to the panel here; a test sets it as delegate when it wants to listen.
  std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

// A cell is 300 / 8 = 37.5 wide and 190 / 5 = 38 high. Tag 34 is 4 * 8 + 2, so it sits in row 4,
// column 2, at x = 75 and y = 152. Delete takes the last column, at 7 * 37.5 = 262.5.
TEST_F(EmoticonPanelTest, TheGridHasEightColumnsAndFiveRowsWithSendAndDeleteAtTheEnd) {
  auto grid = panel->facialView();
  EXPECT_EQ(grid->frame(), (ui::Rect{5, 5, 300, 190}));
  EXPECT_EQ(key(*grid, 0)->frame(), (ui::Rect{0, 0, 37.5, 38}));
  EXPECT_EQ(key(*grid, 9)->frame(), (ui::Rect{37.5, 38, 37.5, 38}));
  EXPECT_EQ(key(*grid, 34)->frame(), (ui::Rect{75, 152, 37.5, 38}));
  EXPECT_EQ(key(*grid, 34)->currentTitle(), "\xF0\x9F\x91\x8D");
  EXPECT_EQ(key(*grid, 34)->titleLabel()->font().pointSize, 29);
  EXPECT_EQ(key(*grid, 35), nullptr) << "35 faces, no more";
  EXPECT_EQ(key(*grid, FacialView::kDeleteTag)->frame(), (ui::Rect{262.5, 152, 37.5, 38}));
  ASSERT_TRUE(sendKey(*grid));
  // The send key is inset by 5 above and below, 28 high in a row of 38, and its right edge, 215 +
  // 47.5, meets the delete key.
  EXPECT_EQ(sendKey(*grid)->frame(), (ui::Rect{215, 157, 47.5, 28}));
}

TEST_F(EmoticonPanelTest, KeysReachTheDelegate) {
  auto grid = panel->facialView();
  // Without a delegate the keys do nothing.
  key(*grid, 3)->sendActionsForControlEvents(ui::Control::TouchUpInside);
  panel->setDelegate(heard);
  key(*grid, 3)->sendActionsForControlEvents(ui::Control::TouchUpInside);
  key(*grid, FacialView::kDeleteTag)->sendActionsForControlEvents(ui::Control::TouchUpInside);
  sendKey(*grid)->sendActionsForControlEvents(ui::Control::TouchUpInside);
  // Holds the face of tag 3 once, though the key was pressed twice: the press before the delegate
  // was set is not kept or delivered later.
  const std::vector<std::pair<std::string, bool>> expected{{"\xF0\x9F\x98\xAE", false}, {"", true}};
  EXPECT_EQ(heard->chosen, expected);
  EXPECT_EQ(heard->sent, 1);
  EXPECT_TRUE(panel->stringIsFace("\xF0\x9F\x98\xAE"));
  EXPECT_FALSE(panel->stringIsFace("\xF0\x9F\x98\x80"));
}

}  // namespace
}  // namespace messaging_test
