/*
 * Checks the helpers through which screens speak to the user: weighted text lengths and cutting
 * under a limit, one-button alerts, overlays, and a tap that closes the keyboard. The text tests
 * are plain tables. The others mostly host a controller in a window through the harness, call a
 * helper and inspect the resulting views, advancing the harness's time so that overlays and
 * animations can run out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BaseScreensFixture.h"
#include "Tool/BasicFunctions.h"
#include "Tool/BasicViewController.h"
#include "Tool/HudHelper.h"
#include "Tool/UIViewControllerDismissKeyboard.h"
#include "Tool/UIViewControllerHUD.h"
#include "ui/AlertView.h"
#include "ui/Keyboard.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace basescreens_test {
namespace {

using MessageHelpersTest = BaseScreensTest;

// In this table ASCII counts half, a character of three UTF-8 bytes counts one, and one of two or
// four bytes counts nothing. So "ab中文" is 2 × 0.5 + 2 = 3. U+2006 also takes three bytes and is
// the exception.
TEST_F(MessageHelpersTest, ChineseTextLengthCountsAsciiHalfAndWideCharactersOne) {
  struct Case {
    const char* text;
    double length;
  };
  // The literal holding U+2006 is split before the b, because a hex escape swallows the hex digits
  // after it and \x86b would be read as one escape.
  const Case cases[] = {
      {"", 0},
      {"ab中文", 3},
      {"\xF0\x9F\x98\x80", 0},          // an emoji of a surrogate pair
      {"\xE2\x80\x86\xE2\x80\x86", 0},  // only U+2006
      {"a\xE2\x80\x86"
       "b",
       1},                   // U+2006 between letters is not counted
      {"caf\xC3\xA9", 1.5},  // é takes two bytes: nothing
      {"评论，很好！", 6},   // full-width punctuation counts one
      {"abc", 1.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(chineseTextLength(c.text), c.length) << c.text;
}

// Differs from chineseTextLength where that counts nothing: an emoji or é is one here. A surrogate
// pair is one character, so two emoji and a letter give 2 + 0.5 = 2.5.
TEST_F(MessageHelpersTest, TextLimitLengthCountsEveryCharacterButAsciiOne) {
  struct Case {
    const char* text;
    double length;
  };
  const Case cases[] = {
      {"", 0},
      {"ab中文", 3},
      {"\xF0\x9F\x98\x80", 1},                  // an emoji of a surrogate pair
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
       "a",
       2.5},  // two emoji and a letter
      {"a\xE2\x80\x86"
       "b",
       1},                 // U+2006 is not counted
      {"caf\xC3\xA9", 2.5},  // é takes two bytes: one
      {"评论，很好！", 6},
      {"\xFF", 1},  // a byte of no character reads as U+FFFD
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(textLimitLength(c.text), c.length) << c.text;
}

// The limit is exclusive, and the cut falls back to the last character as a reader sees it. An e
// with two marks measures 0.5 + 2 = 2.5 and fits under 3, but x would bring it to 3. Under 2 the
// letter may not stay without its marks, so nothing is left.
TEST_F(MessageHelpersTest, ATextPastALimitIsCutUnderItAtAWholeCharacter) {
  struct Case {
    std::string text;
    double limit;
    std::string taken;
  };
  // Three emoji joined by U+200D into one visible character. After 中 there is room under 4 for the
  // first of them, yet the family is left out as a whole.
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const Case cases[] = {
      {"abc", 2, "abc"},                                   // 1.5 is under 2
      {"abcd", 2, "abc"},                                  // 2 is not
      {"中文字", 2, "中"},
      {"中a文", 2, "中a"},
      {"\U0001F600\U0001F600", 2, "\U0001F600"},           // a surrogate pair is never split
      {"中" + family, 4, "中"},                            // nor a joined emoji family
      {"e\u0301\u0301x", 3, "e\u0301\u0301"},              // nor a letter with its marks
      {"e\u0301\u0301x", 2, ""},
      {"a\u2006\u2006b", 1.5, "a\u2006\u2006b"},          // U+2006 counts nothing
      {"", 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(truncatedUnderTextLimit(c.text, c.limit), c.taken) << c.text << " under " << c.limit;
    // Holds the result to the limit whatever the table expects. The limits must be above zero,
    // since an empty text already measures 0.
    EXPECT_LT(textLimitLength(truncatedUnderTextLimit(c.text, c.limit)), c.limit) << c.text;
  }
}

// The helpers differ in where the text goes: showPromptAlert puts it in the message under a fixed
// title, showKnownAlert in the title with an empty message.
TEST_F(MessageHelpersTest, OneButtonAlerts) {
  harness.host(BasicViewController::create<BasicViewController>());
  showPromptAlert("请输入手机号");
  showKnownAlert("网络不给力");
  auto alerts = harness.alerts();
  // Stops the test here, as the indexing below would run past a shorter list.
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0]->title(), "提示");
  EXPECT_EQ(alerts[0]->message(), "请输入手机号");
  ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
  EXPECT_EQ(alerts[1]->title(), "网络不给力");
  EXPECT_EQ(alerts[1]->message(), "");
  ASSERT_EQ(alerts[1]->numberOfButtons(), 1);
  EXPECT_EQ(alerts[1]->buttonTitleAtIndex(0), "我知道了");
  EXPECT_TRUE(harness.pressAlertButton("我知道了"));
  EXPECT_TRUE(harness.pressAlertButton("确定"));
  EXPECT_TRUE(harness.alerts().empty());
}

// The base offset is 200 at a height of 568 and 150 at the other two heights, and the extra is
// added to it: 200 - 50 = 150, 150 + 30 = 180.
TEST_F(MessageHelpersTest, HintSitsBelowTheCentreByScreenHeightAndGoesAfterTwoSeconds) {
  struct Case {
    ui::Size screen;
    double extra;
    double offset;
  };
  const Case cases[] = {
      {{320, 568}, 0, 200}, {{375, 667}, 0, 150}, {{320, 480}, 0, 150}, {{320, 568}, -50, 150}, {{375, 667}, 30, 180},
  };
  for (const auto& c : cases) {
    testing_support::AppHarness fresh;
    // Set before the screen is created and hosted, so that layout and offset start from this
    // case's size.
    ui::Screen::main().setSize(c.screen);
    auto screen = BasicViewController::create<BasicViewController>();
    auto window = fresh.host(screen);
    UIViewControllerHUD::showHint(*screen, "已复制", c.extra);
    auto hud = ui::ProgressHUD::HUDForView(window);
    ASSERT_TRUE(hud);
    window->layoutIfNeeded();
    EXPECT_EQ(hud->labelText(), "已复制");
    EXPECT_EQ(hud->mode(), ui::ProgressHUD::Mode::Text);
    EXPECT_FALSE(hud->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(hud->margin(), 10);
    EXPECT_DOUBLE_EQ(hud->yOffset(), c.offset);
    // The box is placed on whole points.
    const auto bezel = hud->bezelFrame();
    // On the first screen the centre is 568 / 2 + 200 = 484. Half a point is allowed for the
    // rounding.
    EXPECT_NEAR(bezel.origin.y + bezel.size.height / 2, c.screen.height / 2 + c.offset, 0.5)
        << c.screen.height << " " << c.extra;

    fresh.advance(1.9);
    EXPECT_TRUE(ui::ProgressHUD::HUDForView(window));
    // Passes the two seconds and the fade, with 0.01 to spare so the check does not fall exactly
    // on the end.
    fresh.advance(0.1 + ui::ProgressHUD::kAnimationDuration + 0.01);
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(window));
  }
}

// The screen remembers one overlay, the latest. Showing a second leaves the first in the view, and
// hideHud then reaches only the second, which stops being shown but stays a subview.
TEST_F(MessageHelpersTest, KeptOverlayIsReplacedButStaysAndHidingLeavesItInItsView) {
  auto screen = BasicViewController::create<BasicViewController>();
  harness.host(screen);
  UIViewControllerHUD::showHudInView(*screen, screen->view(), "正在上传");
  auto first = UIViewControllerHUD::HUD(*screen);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->labelText(), "正在上传");
  UIViewControllerHUD::showHudInView(*screen, screen->view(), "正在提交");
  auto second = UIViewControllerHUD::HUD(*screen);
  EXPECT_NE(first, second);
  EXPECT_EQ(ui::ProgressHUD::allHUDsForView(screen->view()).size(), 2u);

  UIViewControllerHUD::hideHud(*screen);
  harness.advance(1);
  EXPECT_FALSE(second->isShown());
  EXPECT_EQ(second->superview(), screen->view());
  EXPECT_TRUE(first->isShown());
}

TEST_F(MessageHelpersTest, ResultOverlaysGoByThemselvesAndMessagesStayUntilHidden) {
  auto window = harness.host(BasicViewController::create<BasicViewController>());
  HudHelper::showSuccess("保存成功");
  auto success = ui::ProgressHUD::HUDForView(window);
  ASSERT_TRUE(success);
  EXPECT_EQ(success->labelText(), "保存成功");
  EXPECT_EQ(success->mode(), ui::ProgressHUD::Mode::CustomView);
  harness.advance(HudHelper::kResultDuration + ui::ProgressHUD::kAnimationDuration + 0.01);
  EXPECT_FALSE(ui::ProgressHUD::HUDForView(window));

  auto waiting = HudHelper::showMessage("正在登录...");
  EXPECT_TRUE(waiting->dimBackground());
  EXPECT_EQ(waiting->mode(), ui::ProgressHUD::Mode::Indeterminate);
  // An overlay that ended by itself would have time to go here.
  harness.advance(10);
  EXPECT_EQ(ui::ProgressHUD::HUDForView(window), waiting);
  HudHelper::hideHUD();
  harness.advance(1);
  EXPECT_FALSE(ui::ProgressHUD::HUDForView(window));
  HudHelper::hideHUD();  // none left: nothing happens

  auto view = ui::View::create({0, 0, 100, 100});
  window->addSubview(view);
  // With a view given, the overlay goes there. The window's own lookup finds nothing, although the
  // view lies inside it.
  HudHelper::showError("上传失败", view);
  EXPECT_EQ(ui::ProgressHUD::HUDForView(view)->labelText(), "上传失败");
  EXPECT_FALSE(ui::ProgressHUD::HUDForView(window));
}

// Setup adds no recognizer by itself. One appears once the field has brought up the keyboard and
// goes after the tap has closed it, so the counts run 0, 1, 0.
TEST_F(MessageHelpersTest, TapClosesTheKeyboardOnlyWhileItIsUp) {
  auto screen = BasicViewController::create<BasicViewController>();
  harness.host(screen);
  auto field = ui::TextField::create({20, 80, 200, 30});
  screen->view()->addSubview(field);
  UIViewControllerDismissKeyboard::setupForDismissKeyboard(*screen);
  EXPECT_TRUE(screen->view()->gestureRecognizers().empty());

  ASSERT_TRUE(field->becomeFirstResponder());
  harness.advance(1);
  EXPECT_EQ(screen->view()->gestureRecognizers().size(), 1u);
  ASSERT_TRUE(harness.tap(screen->view())) << harness.lastError();
  harness.advance(1);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_TRUE(screen->view()->gestureRecognizers().empty());
}

TEST_F(MessageHelpersTest, KeyboardObserversOutliveTheScreenHarmlessly) {
  // Watches the screen without owning it. The block below ends the test's only strong pointer, so
  // a screen held by its observers would show as not expired.
  std::weak_ptr<BasicViewController> gone;
  {
    auto screen = BasicViewController::create<BasicViewController>();
    UIViewControllerDismissKeyboard::setupForDismissKeyboard(*screen);
    gone = screen;
  }
  // The observers keep no hold on the screen, and a keyboard after it is gone reaches nothing.
  EXPECT_TRUE(gone.expired());
  // Both events are sent, since setup reacts to each: a recognizer is added on one and removed on
  // the other.
  ui::Keyboard::show();
  ui::Keyboard::hide();
  harness.advance(1);
  EXPECT_FALSE(ui::Keyboard::isShown());
}

}  // namespace
}  // namespace basescreens_test
