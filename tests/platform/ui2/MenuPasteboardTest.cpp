/*
 * Exercises the popup menu over a chat bubble and the pasteboard that its copy item writes to.
 * Both are reached through shared accessors and so outlive a single test, which is why the fixture
 * resets them before and after each case. One test follows a tap from the menu item to the
 * pasteboard; the other writes to the pasteboard directly and counts the changes.
 */
#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/MenuController.h"
#include "ui/Pasteboard.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// A chat bubble: takes the focus so that the menu can act on it.
struct Bubble : ui::Label {
  using ui::Label::Label;
  bool canBecomeFirstResponder() const override { return true; }
};

struct MenuPasteboardTest : ::testing::Test {
  // Members are built in the order written and destroyed in reverse, so the sandbox, clock and
  // harness exist before the screen and bubble and outlast them.
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<Bubble> bubble = std::make_shared<Bubble>(ui::Rect{60, 300, 200, 40});
  void SetUp() override {
    app.host(screen);
    bubble->setText("明天上午复诊");
    screen->view()->addSubview(bubble);
    ui::Pasteboard::general().reset();
    ui::MenuController::shared().reset();
  }
  void TearDown() override {
    ui::MenuController::shared().reset();
    ui::Pasteboard::general().reset();
  }
};

TEST_F(MenuPasteboardTest, CopyFromTheMenuPutsTheTextOnThePasteboard) {
  auto& menu = ui::MenuController::shared();
  bool deleted = false;
  // The closure goes into the shared menu, so it holds the bubble weakly and does not extend its
  // life.
  std::weak_ptr<Bubble> weak = bubble;
  menu.setMenuItems({{"复制",
                      [weak] {
                        if (auto b = weak.lock()) ui::Pasteboard::general().setString(b->text());
                      }},
                     {"删除", [&deleted] { deleted = true; }}});
  menu.setTargetRect(bubble->bounds(), bubble);
  EXPECT_FALSE(menu.setMenuVisible(true)) << "no first responder: no menu";
  ASSERT_TRUE(bubble->becomeFirstResponder());
  int shown = 0;
  base::NotificationCenter::defaultCenter().addObserver(ui::MenuController::kWillShowMenuNotification,
                                                        [&shown](const base::Notification&) { ++shown; });
  ASSERT_TRUE(menu.setMenuVisible(true));
  EXPECT_EQ(shown, 1);
  // Above the bubble, centred on it.
  ui::Rect frame = menu.menuFrame();
  // The bubble's top edge is at 300 and the menu ends 5 above it; the bubble's middle is at 60 +
  // 200 / 2 = 160.
  EXPECT_EQ(frame.maxY(), 300 - 5);
  EXPECT_DOUBLE_EQ(frame.midX(), 160);
  EXPECT_NE(app.dump().find("MenuView"), std::string::npos) << app.dump();

  ASSERT_TRUE(app.tap("复制")) << app.lastError();
  EXPECT_FALSE(menu.isMenuVisible());
  EXPECT_EQ(ui::Pasteboard::general().string(), "明天上午复诊");
  EXPECT_FALSE(deleted);
}

TEST_F(MenuPasteboardTest, ThePasteboardHoldsTextOrPicturesAndCountsChanges) {
  auto& board = ui::Pasteboard::general();
  EXPECT_EQ(board.string(), std::nullopt);
  board.setString("a");
  board.setStrings({"b", "c"});
  EXPECT_EQ(board.string(), "b");
  // The count starts from 0 after the reset in SetUp and rises once per call, not per string, so
  // one string and then two make 2.
  EXPECT_EQ(board.changeCount(), 2);
  auto picture = ui::Image::withPixels(1, 1, {255, 0, 0, 255});
  board.setImage(picture);
  EXPECT_EQ(board.image(), picture);
  EXPECT_EQ(board.string(), std::nullopt) << "a picture replaces the text";
  EXPECT_EQ(board.changeCount(), 3);
}

}  // namespace
