#include "ui/GestureRecognizer.h"

#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using State = ui::GestureRecognizer::State;

struct GestureTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<ui::View> pad = ui::View::create({20, 100, 200, 200});
  std::vector<std::string> log;
  void SetUp() override {
    app.host(screen);
    screen->view()->addSubview(pad);
  }
  void record(const std::shared_ptr<ui::GestureRecognizer>& recognizer, const std::string& name) {
    recognizer->addAction([this, name](ui::GestureRecognizer& r) {
      static const char* names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
      log.push_back(name + " " + names[static_cast<int>(r.state())]);
    });
  }
};

TEST_F(GestureTest, ADoubleTapWinsOverASingleTapThatWaitsForItToFail) {
  auto single = ui::TapGestureRecognizer::create(1);
  auto twice = ui::TapGestureRecognizer::create(2);
  single->requireGestureRecognizerToFail(twice);
  pad->addGestureRecognizer(single);
  pad->addGestureRecognizer(twice);
  record(single, "single");
  record(twice, "double");

  ASSERT_TRUE(app.doubleTap(pad)) << app.lastError();
  EXPECT_EQ(log, (std::vector<std::string>{"double ended"}));
  clock.advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"double ended"})) << "the single tap never fires";

  log.clear();
  ASSERT_TRUE(app.tap(pad));
  EXPECT_TRUE(log.empty()) << "the single tap waits for the double tap to fail";
  clock.advance(0.3);
  EXPECT_TRUE(log.empty());
  clock.advance(0.05);
  EXPECT_EQ(log, (std::vector<std::string>{"single ended"}));
}

TEST_F(GestureTest, WithoutTheRequirementTheSingleTapWinsAtOnce) {
  auto single = ui::TapGestureRecognizer::create(1);
  auto twice = ui::TapGestureRecognizer::create(2);
  pad->addGestureRecognizer(single);
  pad->addGestureRecognizer(twice);
  record(single, "single");
  record(twice, "double");
  ASSERT_TRUE(app.doubleTap(pad));
  clock.advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"single ended", "single ended"}));
}

TEST_F(GestureTest, ALongPressBeginsAfterItsMinimumTimeAndEndsWhenLifted) {
  auto press = ui::LongPressGestureRecognizer::create(0.5);
  pad->addGestureRecognizer(press);
  record(press, "press");
  ASSERT_TRUE(app.longPress(pad, 0.4));
  EXPECT_TRUE(log.empty()) << "lifted too early";
  EXPECT_EQ(press->state(), State::Failed);
  ASSERT_TRUE(app.longPress(pad, 0.6));
  EXPECT_EQ(log, (std::vector<std::string>{"press began", "press ended"}));
}

TEST_F(GestureTest, ALongPressRecognisedOnItsTimerMakesATapOfAnOuterViewFail) {
  auto press = ui::LongPressGestureRecognizer::create(0.5);
  auto inner = ui::View::create({0, 0, 100, 100});
  pad->addSubview(inner);
  inner->addGestureRecognizer(press);
  auto tap = ui::TapGestureRecognizer::create();
  pad->addGestureRecognizer(tap);
  record(press, "press");
  record(tap, "tap");
  ASSERT_TRUE(app.longPress(inner, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"press began", "press ended"}));
  EXPECT_EQ(tap->state(), State::Failed);
  log.clear();
  ASSERT_TRUE(app.tap(inner));
  EXPECT_EQ(log, (std::vector<std::string>{"tap ended"})) << "a short touch is still a tap";
}

TEST_F(GestureTest, ARecognisedGestureCancelsTheTouchesOfItsView) {
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, 100, 100});
  button->setTitle("Hold");
  pad->addSubview(button);
  std::vector<std::string> events;
  button->addAction([&](ui::Control&) { events.push_back("up inside"); }, ui::Control::TouchUpInside);
  button->addAction([&](ui::Control&) { events.push_back("cancel"); }, ui::Control::TouchCancel);
  auto press = ui::LongPressGestureRecognizer::create(0.5);
  pad->addGestureRecognizer(press);
  record(press, "press");
  ASSERT_TRUE(app.longPress(button, 1));
  EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
  EXPECT_EQ(log, (std::vector<std::string>{"press began", "press ended"}));
  events.clear();
  ASSERT_TRUE(app.tap("Hold"));
  EXPECT_EQ(events, (std::vector<std::string>{"up inside"})) << "a short tap still reaches the button";
}

TEST_F(GestureTest, SwipesRecogniseOnlyTheirDirectionAndPansReportTheirTranslation) {
  auto right = ui::SwipeGestureRecognizer::create(ui::SwipeGestureRecognizer::Right);
  pad->addGestureRecognizer(right);
  record(right, "right");
  ASSERT_TRUE(app.swipe(pad, ui::SwipeGestureRecognizer::Left));
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(app.swipe(pad, ui::SwipeGestureRecognizer::Right));
  EXPECT_EQ(log, (std::vector<std::string>{"right ended"}));
  ASSERT_TRUE(ui::automation::drag({120, 200}, {220, 200}, 4, 2.0));
  EXPECT_EQ(log.size(), 1u) << "too slow for a swipe";

  pad->removeGestureRecognizer(right);
  log.clear();
  auto pan = ui::PanGestureRecognizer::create();
  pad->addGestureRecognizer(pan);
  ui::Point seen;
  pan->addAction([&](ui::GestureRecognizer& r) {
    if (r.state() == State::Ended) seen = static_cast<ui::PanGestureRecognizer&>(r).translationInView(pad.get());
  });
  record(pan, "pan");
  ASSERT_TRUE(ui::automation::drag({50, 150}, {80, 110}, 3, 0.3));
  EXPECT_EQ(log, (std::vector<std::string>{"pan began", "pan changed", "pan changed", "pan ended"}));
  EXPECT_EQ(seen, (ui::Point{30, -40}));
}

struct Refusing : ui::GestureRecognizerDelegate {
  bool allow = false;
  bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return allow; }
};

TEST_F(GestureTest, ADelegateMayKeepARecogniserFromStarting) {
  auto tap = ui::TapGestureRecognizer::create();
  auto delegate = std::make_shared<Refusing>();
  tap->setDelegate(delegate);
  pad->addGestureRecognizer(tap);
  record(tap, "tap");
  ASSERT_TRUE(app.tap(pad));
  EXPECT_TRUE(log.empty());
  delegate->allow = true;
  ASSERT_TRUE(app.tap(pad));
  EXPECT_EQ(log, (std::vector<std::string>{"tap ended"}));
  tap->setEnabled(false);
  ASSERT_TRUE(app.tap(pad));
  EXPECT_EQ(log.size(), 1u) << "a disabled recogniser sees nothing";
}

}  // namespace

TEST_F(GestureTest, AButtonWinsASingleTapOverTheTapRecognisersOfTheViewsItLiesIn) {
  auto outer = ui::TapGestureRecognizer::create(1);
  auto twice = ui::TapGestureRecognizer::create(2);
  pad->addGestureRecognizer(outer);
  pad->addGestureRecognizer(twice);
  record(outer, "pad");
  record(twice, "pad double");
  auto button = ui::Button::create(ui::Button::Type::Custom, {10, 10, 50, 50});
  int pressed = 0;
  button->addAction([&](ui::Control&) { ++pressed; }, ui::Control::TouchUpInside);
  pad->addSubview(button);

  ASSERT_TRUE(app.tap(button)) << app.lastError();
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(log.empty()) << "the card's tap leaves the button alone";
  clock.advance(1);
  ASSERT_TRUE(app.doubleTap(button));
  EXPECT_EQ(log, (std::vector<std::string>{"pad double ended"})) << "a double tap is no button's";

  // A recogniser on the button itself still takes the tap.
  log.clear();
  clock.advance(1);
  auto own = ui::TapGestureRecognizer::create(1);
  record(own, "button");
  button->addGestureRecognizer(own);
  ASSERT_TRUE(app.tap(button));
  EXPECT_EQ(log, (std::vector<std::string>{"button ended"}));
}
