/*
 * Shows alerts and action sheets on a hosted screen and checks what the delegate hears, what the
 * application counts as standing and which touches still get through. The fixture hosts an empty
 * screen before a test body runs, so show() has a window to land in. Dialogs are then answered by
 * button title through the harness, or dismissed in code. One listener serves both kinds and
 * writes into a single list, so the order of its strings is the order of the callbacks.
 */
#include "ui/AlertView.h"

#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/ActionSheet.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// Alert entries carry the alert's title and the button index, as in "Sure clicked 2", while sheet
// entries carry the pressed button's title. A test that reuses the listener has to clear the list
// first.
struct Listener : ui::AlertViewDelegate, ui::ActionSheetDelegate {
  std::vector<std::string> calls;
  void clickedButtonAtIndex(ui::AlertView& a, int i) override { calls.push_back(a.title() + " clicked " + std::to_string(i)); }
  void willDismissWithButtonIndex(ui::AlertView& a, int i) override {
    calls.push_back(a.title() + " will " + std::to_string(i));
  }
  void didDismissWithButtonIndex(ui::AlertView& a, int i) override {
    calls.push_back(a.title() + " did " + std::to_string(i));
  }
  void clickedButtonAtIndex(ui::ActionSheet& s, int i) override { calls.push_back("sheet clicked " + s.buttonTitleAtIndex(i)); }
};

// Members are built in the order written and destroyed in reverse, so the sandbox and the clock
// are in place before the harness exists and outlast it. Keep that order when adding members.
struct AlertTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  void SetUp() override { app.host(screen); }
};

TEST_F(AlertTest, StandingAlertsAreCountedAcrossAllWindows) {
  auto& application = ui::Application::shared();
  // Taken before a second window is hosted. Had both alerts landed in one window, its list would
  // hold 2 and not 1.
  auto first = app.window();
  ui::AlertView::create("one", "", {}, "OK")->show();
  auto second = app.host(ui::ViewController::create());
  ui::AlertView::create("two", "", {}, "OK")->show();
  EXPECT_EQ(application.standingAlertCount(), 2u);
  EXPECT_EQ(first->alerts().size(), 1u);
  EXPECT_EQ(second->alerts().size(), 1u);
  ASSERT_TRUE(app.pressAlertButton("OK"));
  EXPECT_EQ(application.standingAlertCount(), 1u);
  EXPECT_EQ(second->alerts().size(), 0u) << "the newest answers first";
  ASSERT_TRUE(app.pressAlertButton("OK"));
  EXPECT_EQ(application.standingAlertCount(), 0u);
  EXPECT_FALSE(app.pressAlertButton("OK"));
}

TEST_F(AlertTest, APressTellsTheDelegateClickedThenWillThenDidAndADismissInCodeSkipsTheClick) {
  auto alert = ui::AlertView::create("Sure", "Delete it?", listener, "Cancel", {"Delete", "Archive"});
  // Cancel takes index 0 and the other titles follow in list order, so Delete is 1 and Archive is
  // 2.
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(2), "Archive");
  alert->show();
  ASSERT_TRUE(app.pressAlertButton("Archive"));
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"Sure clicked 2", "Sure will 2", "Sure did 2"}));
  EXPECT_FALSE(alert->isVisible());

  listener->calls.clear();
  alert->show();
  alert->dismissWithClickedButtonIndex(0, false);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"Sure will 0", "Sure did 0"}));
  alert->setDelegate({});
  alert->show();
  alert->dismissWithClickedButtonIndex(0, false);
  // The two entries are left from the dismissal before; a delegate still attached would have made
  // them four.
  EXPECT_EQ(listener->calls.size(), 2u) << "without a delegate nobody is told";
  EXPECT_EQ(ui::Application::shared().standingAlertCount(), 0u);
}

TEST_F(AlertTest, TouchesOnTheScreenAreRefusedWhileAnAlertOrSheetStands) {
  auto button = ui::Button::create(ui::Button::Type::Custom, {20, 100, 100, 40});
  button->setTitle("Behind");
  int taps = 0;
  button->addAction([&](ui::Control&) { ++taps; }, ui::Control::TouchUpInside);
  screen->view()->addSubview(button);
  ui::AlertView::create("Wait", "", {}, "OK")->show();
  // The cast names the overload that takes a view, so this touch aims at the button itself and not
  // at a text.
  EXPECT_FALSE(app.tap(std::static_pointer_cast<ui::View>(button)));
  EXPECT_FALSE(app.tap("Behind")) << "a text tap goes to the alert, which has no such button";
  ASSERT_TRUE(app.tap("OK")) << "a tap on the alert's button presses it";
  EXPECT_TRUE(app.tap("Behind"));
  EXPECT_EQ(taps, 1);
  ui::ActionSheet::create("Pick", listener, "Cancel")->showInView(screen->view());
  EXPECT_FALSE(app.tap(std::static_pointer_cast<ui::View>(button)));
  EXPECT_EQ(taps, 1);
}

TEST_F(AlertTest, AnAlertWithInputsTakesTyping) {
  auto alert = ui::AlertView::create("Say", "", listener, "Cancel", {"Send"});
  alert->setAlertViewStyle(ui::AlertView::Style::PlainTextInput);
  alert->show();
  ASSERT_TRUE(app.type("hello"));
  ASSERT_TRUE(app.type(" there"));
  EXPECT_EQ(alert->textAtIndex(0), "hello there");
  ASSERT_TRUE(app.fillField(0, "again"));
  EXPECT_EQ(alert->textAtIndex(0), "again");
  // The plain style has one input, so index 1 is refused until the style changes below, while the
  // alert is still standing.
  EXPECT_FALSE(app.fillField(1, "x"));
  alert->setAlertViewStyle(ui::AlertView::Style::LoginAndPasswordInput);
  EXPECT_TRUE(app.fillField(1, "secret"));
  EXPECT_EQ(alert->textAtIndex(1), "secret");
}

TEST_F(AlertTest, SheetsNumberTheDestructiveButtonFirstAndTheCancelButtonLast) {
  auto sheet = ui::ActionSheet::create("", listener, "Cancel", "Delete", {"Camera", "Album"});
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  // Before this call the order is Delete 0, Camera 1, Album 2, Cancel 3. The new button takes 3
  // and pushes Cancel to 4, so an index read before adding a button is stale afterwards.
  EXPECT_EQ(sheet->addButtonWithTitle("Files"), 3);
  EXPECT_EQ(sheet->cancelButtonIndex(), 4);
  auto plain = ui::ActionSheet::create("", listener, "Cancel", "", {"Camera", "Album"});
  EXPECT_EQ(plain->firstOtherButtonIndex(), 0);
  plain->showInView(screen->view());
  ASSERT_TRUE(app.pressAlertButton("Album"));
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"sheet clicked Album"}));
  EXPECT_TRUE(app.sheets().empty());
}

TEST_F(AlertTest, WithoutAWindowNothingIsShown) {
  // Drops the window that SetUp hosted, which leaves show() nowhere to put the alert.
  ui::Application::shared().reset();
  auto alert = ui::AlertView::create("Lost", "", {}, "OK");
  alert->show();
  EXPECT_FALSE(alert->isVisible());
  EXPECT_EQ(ui::Application::shared().standingAlertCount(), 0u);
}

// An alert with blocks: the block hears the pressed button after the delegate, and a block
// holding its own alert keeps nothing alive once the alert is gone.
TEST_F(AlertTest, TheClickedBlockHearsThePressedButtonAndLetsTheAlertGo) {
  auto alert = ui::AlertView::create("提示", "确定删除全部消息吗？", listener, "取消", {"确定"});
  std::vector<int> pressed;
  // Capturing the shared pointer makes a cycle: the alert owns the block and the block owns the
  // alert. Unless the dismissal breaks it, the weak pointer below cannot expire.
  alert->setClickedButtonBlock([&pressed, alert](int index) {
    pressed.push_back(index);
    EXPECT_TRUE(alert);
  });
  std::weak_ptr<ui::AlertView> weak = alert;
  alert->show();
  alert.reset();
  ASSERT_TRUE(app.pressAlertButton("确定"));
  EXPECT_EQ(pressed, (std::vector<int>{1}));
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"提示 clicked 1", "提示 will 1", "提示 did 1"}));
  EXPECT_TRUE(weak.expired()) << "the block held the alert only while it stood";

  // A dismissal made in code presses nothing.
  auto other = ui::AlertView::create("提示", "", {}, "取消");
  bool called = false;
  other->setClickedButtonBlock([&called](int) { called = true; });
  other->show();
  other->dismissWithClickedButtonIndex(0, false);
  EXPECT_FALSE(called);
}

}  // namespace
