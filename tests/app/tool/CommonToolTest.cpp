/*
 * Checks small helpers that screens share: text rules, permission states, controller lookup, file
 * sizes, row separator lines and debug descriptions. Many tests run a table of cases against one
 * static function, after setting the shared device, screen or permission state it reads. The
 * separator tests go further and follow one cell through resizing and reuse, since lines added for
 * one row must not pile up on the next. There, the flag is set on the tool before lines are added,
 * and the screen width and cell height decide the expected frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BaseScreensFixture.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/CommonTool.h"
#include "Tool/NSStringZV.h"
#include "Tool/NSArrayLog.h"
#include "Tool/NSDictionaryLog.h"
#include "base/Paths.h"
#include "media/Camera.h"
#include "media/PhotoLibrary.h"
#include "support/BlankTexts.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

namespace basescreens_test {
namespace {

struct CommonToolTest : BaseScreensTest {
  ~CommonToolTest() override {
    // The photo library and camera states are shared by the whole process, so they are put back
    // for the tests that follow.
    media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::NotDetermined);
    media::Camera::setAuthorizationStatus(media::AuthorizationStatus::NotDetermined);
  }
};

TEST_F(CommonToolTest, PasswordAndPhoneCharacterRules) {
  // In both columns true means the text passes: special for ASCII letters and digits alone, phone
  // for digits alone. The empty text passes both, so these rules look for forbidden characters and
  // do not demand any content.
  struct Case {
    const char* text;
    bool special;
    bool phone;
  };
  const Case cases[] = {
      {"abc123", true, false},  {"ABCxyz09", true, false},   {"abc 123", false, false},  {"中文1", false, false},
      {"", true, true},         {"13800000000", true, true}, {"138-0000", false, false}, {"pass_word", false, false},
      {"１２３", false, false},  // full-width digits are no digits of the rule
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommonTool::checkStrIsSpecial(c.text), c.special) << c.text;
    EXPECT_EQ(CommonTool::checkPhoneStr(c.text), c.phone) << c.text;
  }
}

TEST_F(CommonToolTest, BlankStrings) {
  EXPECT_TRUE(CommonTool::isBlankString(base::Value()));
  EXPECT_TRUE(CommonTool::isBlankString(base::Value(" \n\t ")));
  EXPECT_TRUE(CommonTool::isBlankString(""));
  EXPECT_TRUE(CommonTool::isBlankString("\u3000 \r\n"));
  EXPECT_FALSE(CommonTool::isBlankString(" a "));
  EXPECT_FALSE(CommonTool::isBlankString(base::Value("医生")));
  // A number counts as content even when it is zero; among the values here, null and white space
  // are blank.
  EXPECT_FALSE(CommonTool::isBlankString(base::Value(0)));
}

// The forms' two blank tests, the alerts' and the fields', take pasted zero-width characters
// for nothing, so such a text is refused as an empty one; a joiner inside words is kept.
TEST_F(CommonToolTest, TheFormsBlankTestsTakeZeroWidthCharactersForNothing) {
  // The last case joins two emoji with U+200D, so a zero-width character beside visible ones does
  // not make the text blank.
  const struct {
    const char* text;
    bool blank;
  } cases[] = {
      {"\u200B\u200B", true},    {"\uFEFF", true},      {"\u2060\u200C", true},
      {" \u200D\u3000\n", true}, {"\u200B医\u200B", false}, {"\U0001F468\u200D\U0001F469", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommonTool::isBlankString(c.text), c.blank) << c.text;
    EXPECT_EQ(CommonTool::isBlankString(base::Value(c.text)), c.blank) << c.text;
    EXPECT_EQ(NSStringZV::empty(c.text), c.blank) << c.text;
  }
  for (const std::string& blank : testing_support::blankTexts()) {
    EXPECT_TRUE(CommonTool::isBlankString(blank)) << blank;
    EXPECT_TRUE(CommonTool::isBlankString(base::Value(blank))) << blank;
    EXPECT_TRUE(NSStringZV::empty(blank)) << blank;
    // One visible character is enough, whatever blank text surrounds it.
    EXPECT_FALSE(NSStringZV::empty(blank + "医" + blank)) << blank;
  }
}

TEST_F(CommonToolTest, EmojiRule) {
  // The first two cases show that the sign is judged together with what follows it: U+00A9 alone
  // counts, but with U+0301 after it the pair does not. Likewise the digit 1 counts when U+20E3
  // follows it.
  EXPECT_TRUE(CommonTool::stringContainsEmoji("\xC2\xA9"));              // © alone
  EXPECT_FALSE(CommonTool::stringContainsEmoji("\xC2\xA9\xCC\x81"));     // © with a combining accent
  EXPECT_TRUE(CommonTool::stringContainsEmoji("1\xE2\x83\xA3"));         // keycap 1
  EXPECT_TRUE(CommonTool::stringContainsEmoji("分组\xF0\x9F\x98\x80"));  // a face
  EXPECT_FALSE(CommonTool::stringContainsEmoji("心内科分组"));
}

TEST_F(CommonToolTest, PermissionsCountAsAllowedUntilRefused) {
  using media::AuthorizationStatus;
  // Not having asked yet counts as allowed; Denied and Restricted are the two states that block.
  // Both states are set in each round, but each function is checked separately.
  struct Case {
    AuthorizationStatus status;
    bool allowed;
  };
  const Case cases[] = {{AuthorizationStatus::NotDetermined, true},
                        {AuthorizationStatus::Authorized, true},
                        {AuthorizationStatus::Denied, false},
                        {AuthorizationStatus::Restricted, false}};
  for (const auto& c : cases) {
    media::PhotoLibrary::shared()->setAuthorizationStatus(c.status);
    media::Camera::setAuthorizationStatus(c.status);
    EXPECT_EQ(CommonTool::isAllowPhoto(), c.allowed) << static_cast<int>(c.status);
    EXPECT_EQ(CommonTool::isAllowTakePhoto(), c.allowed) << static_cast<int>(c.status);
  }
}

TEST_F(CommonToolTest, SystemVersionEight) {
  // The test is "8 or later", not "exactly 8", as 9.3 shows. The first entry spells out std::pair
  // because the list's element type is deduced from it; the braced ones then convert to it.
  for (auto [version, eight] : {std::pair{"7.1.2", false}, {"8.0", true}, {"9.3", true}}) {
    ui::Device::current().setSystemVersion(version);
    EXPECT_EQ(CommonTool::isSystemVersioniOS8(), eight) << version;
  }
}

TEST_F(CommonToolTest, NotificationsAllowedByTheRegistrationFormOfTheSystem) {
  auto& application = ui::Application::shared();
  // Without any registration the answer is no, whatever the system version.
  EXPECT_FALSE(CommonTool::isAllowedNotification());
  application.setNotificationPermissionAnswer(2);  // sounds only
  // Asks for the bits 1, 2 and 4 while the user grants 2 alone; one granted kind is enough to
  // count as allowed.
  application.registerUserNotificationSettings(7);
  EXPECT_TRUE(CommonTool::isAllowedNotification());
  ui::Device::current().setSystemVersion("7.1");
  EXPECT_FALSE(CommonTool::isAllowedNotification());  // the older form was never registered
  application.registerForRemoteNotificationTypes(7);
  EXPECT_TRUE(CommonTool::isAllowedNotification());
  ui::Device::current().setSystemVersion("8.0");
  // Back on 8.0 with everything refused, the result must be no, even though the older form was
  // registered with 7 just before. Each system version looks at its own form.
  application.setNotificationPermissionAnswer(0);
  application.registerUserNotificationSettings(7);
  EXPECT_FALSE(CommonTool::isAllowedNotification());
}

TEST_F(CommonToolTest, NearestControllerStartsAboveTheView) {
  auto screen = BasicViewController::create<BasicViewController>();
  auto cell = ui::View::create({0, 0, 100, 44});
  auto button = ui::View::create({0, 0, 20, 20});
  screen->view()->addSubview(cell);
  cell->addSubview(button);
  // The search begins at the superview: button leads to cell and on to the screen's view, which
  // belongs to the controller. Asked for that view itself, it starts above it and finds nothing,
  // as it does for a view without a parent.
  EXPECT_EQ(CommonTool::findNearsetViewController(button), screen);
  EXPECT_EQ(CommonTool::findNearsetViewController(cell), screen);
  EXPECT_FALSE(CommonTool::findNearsetViewController(screen->view()));
  EXPECT_FALSE(CommonTool::findNearsetViewController(ui::View::create()));
}

TEST_F(CommonToolTest, FileSizes) {
  const auto path = base::paths::documents() / "sample.bin";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the size is read.
  std::ofstream(path) << std::string(1234, 'x');
  EXPECT_EQ(CommonTool::fileSizeForPath(path), 1234u);
  // A missing file counts as 0 bytes instead of raising an error.
  EXPECT_EQ(CommonTool::fileSizeForPath(base::paths::documents() / "missing.bin"), 0u);
}

TEST_F(CommonToolTest, SeparatorLinesByTypeAndFlag) {
  // Line widths follow the screen, not the cell: 320 + 100 = 420 here, and 475 on the 375 wide
  // screen of the tests below.
  ui::Screen::main().setSize({320, 568});
  struct Line {
    double x, y;
  };
  struct Case {
    int type;
    const char* flag;
    std::vector<Line> lines;
  };
  // Type 0 draws a top line from the left edge; type 1 starts it at 19 unless the flag is FULL.
  // Type 2 adds a bottom line, at 80 - 0.5 = 79.5 without a flag, but at the fixed 43.5 for FULL
  // and 62.5 for collection, whatever the cell's height. Type 3 follows the height even with FULL,
  // and an unknown type draws nothing.
  const Case cases[] = {
      {0, "FULL", {{0, 0}}},
      {0, "", {{0, 0}}},
      {1, "FULL", {{0, 0}}},
      {1, "", {{19, 0}}},
      {2, "FULL", {{0, 0}, {0, 43.5}}},
      {2, "", {{19, 0}, {0, 79.5}}},
      {2, "collection", {{19, 0}, {0, 62.5}}},
      {3, "FULL", {{0, 0}, {0, 79.5}}},
      {7, "", {}},
  };
  for (const auto& c : cases) {
    auto cell = ui::TableViewCell::create();
    cell->setFrame({0, 0, 320, 80});
    cell->layoutIfNeeded();
    // Views the cell already has are counted first, so the checks look at the added lines alone.
    const auto before = cell->contentView()->subviews().size();
    CellLineTool tool;
    tool.setFlag(c.flag);
    tool.addCellLine(*cell, c.type);
    const auto& subviews = cell->contentView()->subviews();
    ASSERT_EQ(subviews.size() - before, c.lines.size()) << c.type << " " << c.flag;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const auto frame = subviews[before + i]->frame();
      EXPECT_DOUBLE_EQ(frame.origin.x, c.lines[i].x) << c.type << " " << c.flag << " line " << i;
      EXPECT_DOUBLE_EQ(frame.origin.y, c.lines[i].y) << c.type << " " << c.flag << " line " << i;
      EXPECT_DOUBLE_EQ(frame.size.width, 420);
      EXPECT_DOUBLE_EQ(frame.size.height, 0.5);
    }
  }
}

// The points header: a row made at the default height, then sized 225 high by its table.
TEST_F(CommonToolTest, ABottomLineLiesAtTheRowsBottomEdgeAndStaysThereWhenTheRowIsSized) {
  ui::Screen::main().setSize({375, 667});
  auto cell = ui::TableViewCell::create();
  cell->setFrame({0, 0, 375, 44});
  cell->layoutIfNeeded();
  // The tool is a temporary and gone after this statement, so the line has to follow later size
  // changes without it.
  CellLineTool().addCellLine(*cell, 3);
  // The bottom line moves from 43.5 to 225 - 0.5 = 224.5 without being added again.
  cell->setFrame({0, 0, 375, 225});
  cell->layoutIfNeeded();
  const auto& lines = cell->contentView()->subviews();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0]->frame().origin.y, 0);
  EXPECT_DOUBLE_EQ(lines[1]->frame().origin.y, 224.5);
  cell->setFrame({0, 0, 375, 70});  // reused for a shorter row
  cell->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(lines[1]->frame().origin.y, 69.5);
}

// A reused row, or one shown again by a reload, holds the lines of the row it shows now.
TEST_F(CommonToolTest, GivingARowItsLinesAgainReplacesTheLinesItHad) {
  ui::Screen::main().setSize({375, 667});
  auto cell = ui::TableViewCell::create();
  cell->setFrame({0, 0, 375, 56});
  cell->layoutIfNeeded();
  // As thin as a separator, so a cleanup that recognised lines by their height would wrongly
  // remove it.
  auto own = ui::View::create({15, 10, 200, 0.5});  // the row's own thin view stays
  cell->contentView()->addSubview(own);
  CellLineTool tool;
  // Type 0 puts a line at x 0 and type 2 one at x 19, both at the top, plus a bottom line. The two
  // top ones merge into the one at 0, so own and two lines make three views.
  tool.addCellLines(*cell, {0, 2});  // the only row: a top line and a bottom line
  EXPECT_EQ(cell->contentView()->subviews().size(), 3u);
  tool.addCellLines(*cell, {0, 2});  // reloaded
  EXPECT_EQ(cell->contentView()->subviews().size(), 3u);
  // The single form also clears what the list form drew: own and one line remain.
  tool.addCellLine(*cell, 1);  // reused for a middle row
  const auto& subviews = cell->contentView()->subviews();
  ASSERT_EQ(subviews.size(), 2u);
  EXPECT_EQ(subviews[0], own);
  EXPECT_EQ(subviews[1]->frame(), (ui::Rect{19, 0, 475, 0.5}));
}

// The rows of a plain list given their types as the lists give them, each row shown in turn
// in one reused cell: every row holds one line at each place, the one reaching further left.
TEST_F(CommonToolTest, ARowHoldsOneLineAtEachPlaceWhateverItsTypesAndItsReuse) {
  ui::Screen::main().setSize({375, 667});
  struct Case {
    const char* flag;
    int row;
    int count;
    std::vector<ui::Rect> lines;
  };
  // Row 0 of 1 is both first and last and gets two lines; in a list of three, row 0 has a top
  // line, row 1 an indented one, and row 2 an indented one plus a bottom line at 56 - 0.5 = 55.5.
  // FULL and collection keep their fixed 43.5 and 62.5 in this 56 high cell.
  const Case cases[] = {
      {"", 0, 1, {{0, 0, 475, 0.5}, {0, 55.5, 475, 0.5}}},
      {"", 0, 3, {{0, 0, 475, 0.5}}},
      {"", 1, 3, {{19, 0, 475, 0.5}}},
      {"", 2, 3, {{19, 0, 475, 0.5}, {0, 55.5, 475, 0.5}}},
      {"FULL", 0, 1, {{0, 0, 475, 0.5}, {0, 43.5, 475, 0.5}}},
      {"FULL", 1, 2, {{0, 0, 475, 0.5}, {0, 43.5, 475, 0.5}}},
      {"collection", 0, 1, {{0, 0, 475, 0.5}, {0, 62.5, 475, 0.5}}},
  };
  auto cell = ui::TableViewCell::create();
  cell->setFrame({0, 0, 375, 56});
  cell->layoutIfNeeded();
  // The second pass makes the first case follow the last, so leftovers of the collection row would
  // show in a plain one.
  for (int showing = 0; showing < 2; ++showing) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.flag) + " row " + std::to_string(c.row) + " of " + std::to_string(c.count));
      CellLineTool tool;
      tool.setFlag(c.flag);
      tool.addCellLines(*cell, CellLineTool::listLineTypes(c.row, c.count));
      std::vector<ui::Rect> lines;
      for (const auto& view : cell->contentView()->subviews()) lines.push_back(view->frame());
      // Compares the full list of frames, so a leftover line, a doubled one or a changed order
      // fails.
      EXPECT_EQ(lines, c.lines);
    }
  }
}

TEST_F(CommonToolTest, DebugDescriptionsKeepChineseText) {
  const base::Value list = base::Value::array({"内科", 3, nullptr, base::Value{{"name", "张医生"}}});
  // Chinese text stays readable, null prints as <null> and true as 1. A dictionary ends with a
  // line break of its own, which is why the comma after the nested one stands on a separate line;
  // its inner lines get no extra indent.
  EXPECT_EQ(NSArrayLog::descriptionWithLocale(list), "(\n\t内科,\n\t3,\n\t<null>,\n\t{\n\tname = 张医生;\n}\n,\n)");
  EXPECT_EQ(NSDictionaryLog::descriptionWithLocale(base::Value{{"title", "文献"}, {"ok", true}}),
            "{\n\ttitle = 文献;\n\tok = 1;\n}\n");
}

}  // namespace
}  // namespace basescreens_test
