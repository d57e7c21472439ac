/*
 * Checks overlays laid over a view: how a hide runs its course, which of several overlays it
 * takes, how an overlay blocks touches, and where its text and icon sit. The fixture hosts a fresh
 * screen in the harness before each test, and the tests look up texts and tap buttons through that
 * harness. Hides and fades run on a clock that moves only when a test advances it, so an overlay
 * hidden with animation stays attached to its view until the fade's duration has been stepped
 * through.
 */
#include "ui/ProgressHUD.h"

#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using ui::ProgressHUD;

struct ProgressHUDTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  void SetUp() override { app.host(screen); }
};

TEST_F(ProgressHUDTest, ADelayedHideFadesOutOnTheClockAndLeavesTheView) {
  auto hud = ProgressHUD::showHUDAddedTo(screen->view(), true);
  hud->setMode(ProgressHUD::Mode::Text);
  hud->setLabelText("Saved");
  hud->setRemoveFromSuperViewOnHide(true);
  int completed = 0;
  hud->setCompletionBlock([&] { ++completed; });
  hud->hide(true, 0.7);
  EXPECT_TRUE(app.shows("Saved"));
  // 0.6 stops short of the 0.7 delay, so nothing has changed yet. The further 0.1 reaches it and
  // starts the fade, when the text no longer counts as shown although the view is still attached.
  clock.advance(0.6);
  EXPECT_TRUE(app.shows("Saved"));
  clock.advance(0.1);
  EXPECT_FALSE(app.shows("Saved")) << "fading: no longer visible";
  EXPECT_EQ(hud->superview(), screen->view()) << "still in the view while it fades";
  clock.advance(ProgressHUD::kAnimationDuration);
  EXPECT_EQ(hud->superview(), nullptr);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(app.briefMessages(), std::vector<std::string>{"Saved"})
      << "an overlay that goes by itself stays on record as a brief message";
}

TEST_F(ProgressHUDTest, HidingForAViewTakesTheTopmostOverlayOnly) {
  auto view = screen->view();
  auto lower = ProgressHUD::showHUDAddedTo(view, false);
  auto upper = ProgressHUD::showHUDAddedTo(view, false);
  EXPECT_EQ(ProgressHUD::HUDForView(view), upper);
  // Without animation the upper overlay is detached by the time the call returns; the animated
  // hide further down needs the clock advanced.
  EXPECT_TRUE(ProgressHUD::hideHUDForView(view, false));
  EXPECT_EQ(upper->superview(), nullptr);
  EXPECT_EQ(lower->superview(), view);
  EXPECT_EQ(ProgressHUD::allHUDsForView(view).size(), 1u);
  EXPECT_TRUE(ProgressHUD::hideHUDForView(view, true));
  clock.advance(ProgressHUD::kAnimationDuration);
  EXPECT_FALSE(ProgressHUD::hideHUDForView(view, true)) << "nothing left to hide";
}

TEST_F(ProgressHUDTest, AnOverlayFadingOutIsNotTheTopmostAnyMore) {
  // Two loads end within one fade: each takes its own overlay away.
  auto view = screen->view();
  auto lower = ProgressHUD::showHUDAddedTo(view, true);
  auto upper = ProgressHUD::showHUDAddedTo(view, true);
  EXPECT_TRUE(ProgressHUD::hideHUDForView(view, true));
  EXPECT_EQ(ProgressHUD::HUDForView(view), lower);
  // The upper overlay is still attached but fading, so this hide has to reach the lower one. Were
  // the upper picked again, the lower would stay on screen after its load had ended.
  EXPECT_TRUE(ProgressHUD::hideHUDForView(view, true));
  EXPECT_FALSE(ProgressHUD::hideHUDForView(view, true)) << "both are on their way out";
  // One advance finishes both fades, because the clock stood still between the two hides.
  clock.advance(ProgressHUD::kAnimationDuration);
  EXPECT_TRUE(ProgressHUD::allHUDsForView(view).empty());
}

TEST_F(ProgressHUDTest, AnOverlayTakesTheTouchesUnlessTouchesGoThrough) {
  auto button = ui::Button::create(ui::Button::Type::Custom, {20, 300, 100, 40});
  button->setTitle("Under");
  int taps = 0;
  button->addAction([&](ui::Control&) { ++taps; }, ui::Control::TouchUpInside);
  screen->view()->addSubview(button);
  auto hud = ProgressHUD::showHUDAddedTo(screen->view(), false);
  // This tap is refused, not delivered, so the single tap counted at the end comes from the second
  // attempt.
  EXPECT_FALSE(app.tap("Under"));
  EXPECT_NE(app.lastError().find("covered by ProgressHUD"), std::string::npos) << app.lastError();
  hud->setUserInteractionEnabled(false);
  EXPECT_TRUE(app.tap("Under")) << app.lastError();
  EXPECT_EQ(taps, 1);
}

TEST_F(ProgressHUDTest, TheTextSitsAtTheCentreMovedByTheOffsetAndTheIconAboveIt) {
  ui::Screen::main().setSize({320, 568});
  auto window = app.host(ui::ViewController::create());
  auto hud = ProgressHUD::showHUDAddedTo(window, false);
  hud->setMode(ProgressHUD::Mode::Text);
  hud->setLabelText("Hint");
  hud->setMargin(10);
  hud->setYOffset(200);
  window->layoutIfNeeded();
  auto label = std::dynamic_pointer_cast<ui::Label>(app.find("Hint"));
  ASSERT_TRUE(label);
  // Half of the 568 height is 284, and the offset of 200 moves the label's centre down to 484,
  // measured in the window.
  EXPECT_EQ(label->convertPointTo(label->bounds().center(), nullptr).y, 284 + 200);
  // The margin of 10 counts twice, above and below the text.
  EXPECT_EQ(hud->bezelFrame().height(), label->frame().height() + 20);

  auto icon = ui::ImageView::create(ui::Rect{0, 0, 30, 30});
  hud->setCustomView(icon);
  hud->setMode(ProgressHUD::Mode::CustomView);
  window->layoutIfNeeded();
  // The frames are compared directly, which relies on icon and label having the same parent.
  EXPECT_EQ(icon->frame().maxY() + ProgressHUD::kPadding, label->frame().y());
}

}  // namespace
