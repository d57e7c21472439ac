/*
 * Sends scripted touches at views that carry recognisers and checks which of them fire, in which
 * state and in what order. record() hangs a logging action on a recogniser, and buttonInner()
 * writes into the same log, so one comparison shows both who won a touch and who stayed silent.
 * Touches come from the harness, from scripted drags, or go straight to the window as begin and
 * end phases. Where a recogniser may still be waiting, the manual clock has to be advanced before
 * its silence can count as a result.
 */
#include "ui/GestureRecognizer.h"

#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using State = ui::GestureRecognizer::State;

// Each test gets a pad covering 20 to 220 across and 100 to 300 down, with its centre at (120,
// 200); touches given as plain points below are chosen against that square.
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
    // The state's number is the index into names, so the list must follow the order of the State
    // enum. The action captures the fixture through this, so the fixture must outlive the
    // recogniser's last firing.
    recognizer->addAction([this, name](ui::GestureRecognizer& r) {
      static const char* names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
      log.push_back(name + " " + names[static_cast<int>(r.state())]);
    });
  }
};

// Picking a row is the list's own touch, not a gesture that competes: a tap recogniser
// around the list (the one that puts a keyboard away) hears the same touch, while a list
// inside another list's row leaves the outer list's row unpicked.
struct OneRow : ui::TableViewDataSource {
  int numberOfSections(ui::TableView&) override { return 1; }
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override {
    auto cell = table.dequeueReusableCell("row");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "row");
    cell->textLabel()->setText("row");
    return cell;
  }
};

TEST_F(GestureTest, ARowIsPickedAndTheTapAroundTheListHearsTheSameTouch) {
  auto rows = std::make_shared<OneRow>();
  auto outer = ui::TableView::create({0, 0, 200, 200});
  // The row is as tall as the table, so a touch anywhere in it lands on row 0; the inner list's
  // row of 100 fills that list the same way.
  outer->setRowHeight(200);
  outer->setDataSource(rows);
  pad->addSubview(outer);
  auto around = ui::TapGestureRecognizer::create();
  // Otherwise the recognised tap would cancel the touch in the list, and the row would not be
  // picked.
  around->setCancelsTouchesInView(false);
  pad->addGestureRecognizer(around);
  record(around, "around");
  // The layout pass builds the rows, so the cell asked for below is there to take the inner list.
  // The second pass does the same for the inner list's own row.
  app.window()->layoutIfNeeded();

  auto inner = ui::TableView::create({0, 0, 200, 100});
  inner->setRowHeight(100);
  inner->setDataSource(rows);
  auto cell = outer->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(cell);
  cell->contentView()->addSubview(inner);
  app.window()->layoutIfNeeded();

  ASSERT_TRUE(app.tap(inner)) << app.lastError();
  clock.advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"around ended"}));
  EXPECT_EQ(inner->indexPathForSelectedRow(), (ui::IndexPath{0, 0}));
  EXPECT_FALSE(outer->indexPathForSelectedRow()) << "the nearer list picks its row, the outer one not";
}

TEST_F(GestureTest, ADoubleTapWinsOverASingleTapThatWaitsForItToFail) {
  auto single = ui::TapGestureRecognizer::create(1);
  auto twice = ui::TapGestureRecognizer::create(2);
  // single must hold back until twice has failed, although one lifted finger already satisfies it.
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
  // The double tap gives up somewhere between 0.3 and 0.35 seconds after the tap, and that is when
  // the waiting single tap is let through.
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
  // Each of the two taps ends the single recogniser afresh, and the double tap, which has lost the
  // first touch, never gets its pair.
  EXPECT_EQ(log, (std::vector<std::string>{"single ended", "single ended"}));
}

TEST_F(GestureTest, ALongPressBeginsAfterItsMinimumTimeAndEndsWhenLifted) {
  auto press = ui::LongPressGestureRecognizer::create(0.5);
  pad->addGestureRecognizer(press);
  record(press, "press");
  // longPress moves the clock itself while the finger is down, so the outcome can be read at once.
  // 0.4 is under the minimum of 0.5, while 0.6 is over it and gives both began and ended.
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
  // The press begins at 0.5 seconds, halfway through the hold, and still has to fail the tap on
  // pad. When the finger lifts at 1 second, the tap is already out of the race.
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
  // The press sits on pad and the button inside it, so the cancel must reach views below the
  // recogniser's own. After it the button ignores the lift and reports no up inside.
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
  // 100 points in 2 seconds is just 50 points a second. The log keeps its one entry from the swipe
  // before.
  ASSERT_TRUE(ui::automation::drag({120, 200}, {220, 200}, 4, 2.0));
  EXPECT_EQ(log.size(), 1u) << "too slow for a swipe";

  // Taken off so that it can't compete with the pan for the drag below, which also runs to the
  // right.
  pad->removeGestureRecognizer(right);
  log.clear();
  auto pan = ui::PanGestureRecognizer::create();
  pad->addGestureRecognizer(pan);
  ui::Point seen;
  pan->addAction([&](ui::GestureRecognizer& r) {
    // Read at the end, when the translation covers the whole drag: (80, 110) less (50, 150) is
    // (30, -40). The cast holds because this action is added to a pan recogniser. The drag's three
    // moves log one began and two changed, and the lift logs ended.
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
  // The same delegate object stays in place, so flipping its flag is enough for the next touch to
  // be let through.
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

  // Both of pad's recognisers lie along this touch and must stay silent: the one for a single tap
  // gives way to the button, and the one for two has seen just one.
  ASSERT_TRUE(app.tap(button)) << app.lastError();
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(log.empty()) << "the card's tap leaves the button alone";
  // A second of quiet keeps this tap from counting as the first half of the double tap that
  // follows.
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

namespace {

// Lets its recogniser recognise together with any other.
struct Together : ui::GestureRecognizerDelegate {
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
    return true;
  }
};

// A view inside the pad, each with what a case puts on it, and a finger on the inner one.
struct Nested {
  const char* name;
  // Puts views and recognisers on the given card and returns the view to be touched. The fixture
  // is passed in for its record() and its log.
  std::function<std::shared_ptr<ui::View>(GestureTest&, const std::shared_ptr<ui::View>& pad)> build;
  double hold;  // 0: a tap
  std::vector<std::string> expected;
};

// Inside pad this covers 40 to 140 across and 120 to 220 down in the window, so a touch at (110,
// 190) falls in it.
std::shared_ptr<ui::View> plainInner(const std::shared_ptr<ui::View>& pad) {
  auto inner = ui::View::create({20, 20, 100, 100});
  pad->addSubview(inner);
  return inner;
}

std::shared_ptr<ui::Button> buttonInner(GestureTest& t, const std::shared_ptr<ui::View>& pad) {
  auto button = ui::Button::create(ui::Button::Type::Custom, {20, 20, 100, 100});
  button->setTitle("Inner");
  button->addAction([&t](ui::Control&) { t.log.push_back("button up inside"); }, ui::Control::TouchUpInside);
  pad->addSubview(button);
  return button;
}

TEST_F(GestureTest, TheRecognisersAlongATouchCompeteAndTheNearestWins) {
  auto together = std::make_shared<Together>();
  const std::vector<Nested> cases = {
      {"tap in tap",
       [](GestureTest& t, const std::shared_ptr<ui::View>& pad) {
         auto inner = plainInner(pad);
         auto in = ui::TapGestureRecognizer::create(), out = ui::TapGestureRecognizer::create();
         inner->addGestureRecognizer(in);
         pad->addGestureRecognizer(out);
         t.record(in, "inner");
         t.record(out, "outer");
         return inner;
       },
       0, {"inner ended"}},
      {"tap on the outer view alone",
       [](GestureTest& t, const std::shared_ptr<ui::View>& pad) {
         auto inner = plainInner(pad);
         auto out = ui::TapGestureRecognizer::create();
         pad->addGestureRecognizer(out);
         t.record(out, "outer");
         return inner;
       },
       0, {"outer ended"}},
      {"button in tap",
       [](GestureTest& t, const std::shared_ptr<ui::View>& pad) -> std::shared_ptr<ui::View> {
         auto out = ui::TapGestureRecognizer::create();
         pad->addGestureRecognizer(out);
         t.record(out, "outer");
         return buttonInner(t, pad);
       },
       0, {"button up inside"}},
      {"text field in tap",
       [](GestureTest& t, const std::shared_ptr<ui::View>& pad) -> std::shared_ptr<ui::View> {
         // The field takes the tap from the recogniser around it, so the log must stay empty; the
         // loop below checks instead that the field got the focus.
         auto out = ui::TapGestureRecognizer::create();
         pad->addGestureRecognizer(out);
         t.record(out, "outer");
         auto field = ui::TextField::create({20, 20, 150, 30});
         pad->addSubview(field);
         return field;
       },
       0, {}},
      {"long press in tap, held",
       [](GestureTest& t, const std::shared_ptr<ui::View>& pad) {
         auto inner = plainInner(pad);
         auto press = ui::LongPressGestureRecognizer::create(0.5);
         auto out = ui::TapGestureRecognizer::create();
         inner->addGestureRecognizer(press);
         pad->addGestureRecognizer(out);
         t.record(press, "inner");
         t.record(out, "outer");
         return inner;
       },
       1, {"inner began", "inner ended"}},
      {"long press in tap, tapped",
       [](GestureTest& t, const std::shared_ptr<ui::View>& pad) {
         // Same set-up as the case before, but with a short touch: the press fails for want of
         // time, and that leaves the outer tap to fire.
         auto inner = plainInner(pad);
         auto press = ui::LongPressGestureRecognizer::create(0.5);
         auto out = ui::TapGestureRecognizer::create();
         inner->addGestureRecognizer(press);
         pad->addGestureRecognizer(out);
         t.record(press, "inner");
         t.record(out, "outer");
         return inner;
       },
       0, {"outer ended"}},
      {"tap in long press, held",
       [](GestureTest& t, const std::shared_ptr<ui::View>& pad) {
         // The nearest recogniser wins only if the touch suits it: a finger held for 1 second is
         // no tap, so the outer press is free to begin.
         auto inner = plainInner(pad);
         auto tap = ui::TapGestureRecognizer::create();
         auto press = ui::LongPressGestureRecognizer::create(0.5);
         inner->addGestureRecognizer(tap);
         pad->addGestureRecognizer(press);
         t.record(tap, "inner");
         t.record(press, "outer");
         return inner;
       },
       1, {"outer began", "outer ended"}},
      {"a delegate lets both taps recognise",
       [&together](GestureTest& t, const std::shared_ptr<ui::View>& pad) {
         auto inner = plainInner(pad);
         auto in = ui::TapGestureRecognizer::create(), out = ui::TapGestureRecognizer::create();
         // Setting the delegate on the outer recogniser alone is enough for both to fire; the
         // inner one has none.
         out->setDelegate(together);
         inner->addGestureRecognizer(in);
         pad->addGestureRecognizer(out);
         t.record(in, "inner");
         t.record(out, "outer");
         return inner;
       },
       0, {"inner ended", "outer ended"}},
      {"a long press that leaves the touches to the button under it",
       [](GestureTest& t, const std::shared_ptr<ui::View>& pad) -> std::shared_ptr<ui::View> {
         auto press = ui::LongPressGestureRecognizer::create(0.5);
         // With cancelling off, the button keeps its touch during the press and reports its up
         // inside on the lift, after the recogniser's ended. The next case leaves the default on
         // and loses that entry.
         press->setCancelsTouchesInView(false);
         pad->addGestureRecognizer(press);
         t.record(press, "outer");
         return buttonInner(t, pad);
       },
       1, {"outer began", "outer ended", "button up inside"}},
      {"a long press that cancels the button's touches",
       [](GestureTest& t, const std::shared_ptr<ui::View>& pad) -> std::shared_ptr<ui::View> {
         auto press = ui::LongPressGestureRecognizer::create(0.5);
         pad->addGestureRecognizer(press);
         t.record(press, "outer");
         return buttonInner(t, pad);
       },
       1, {"outer began", "outer ended"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh card over the same place as pad, added later and so lying on top of
    // it. Recognisers from an earlier case can't answer, since their card has been removed.
    auto card = ui::View::create({20, 100, 200, 200});
    screen->view()->addSubview(card);
    auto target = c.build(*this, card);
    log.clear();
    if (c.hold > 0)
      ASSERT_TRUE(app.longPress(target, c.hold)) << app.lastError();
    else
      ASSERT_TRUE(app.tap(target)) << app.lastError();
    // Gives waiting recognisers time to settle before the log is read, and keeps one case's tap
    // from pairing with the next one's.
    clock.advance(1);
    EXPECT_EQ(log, c.expected);
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(target)) {
      EXPECT_TRUE(field->isFirstResponder());
    }
    // The focus taken by a text field is dropped before its card goes, so the next case starts
    // with nothing being edited.
    screen->view()->endEditing(true);
    card->removeFromSuperview();
  }
}

TEST_F(GestureTest, AFingerLiftedFarFromWhereItCameDownTapsNothing) {
  auto tap = ui::TapGestureRecognizer::create();
  pad->addGestureRecognizer(tap);
  record(tap, "pad");
  auto button = buttonInner(*this, screen->view());
  button->addAction([this](ui::Control&) { log.push_back("button up outside"); }, ui::Control::TouchUpOutside);
  auto window = app.window();
  // The finger lifts 300 points from where it came down, with no move phase in between, so the tap
  // has to be refused on the strength of the end point.
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, {120, 200}));
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, {120, 500}));
  // (70, 70) is the middle of the button and lies above pad, which starts at 100. Lifted at (300,
  // 500), the touch counts as up outside, and the up inside action that buttonInner() added stays
  // silent.
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, {70, 70}));
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, {300, 500}));
  clock.advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"button up outside"}));
}

TEST_F(GestureTest, ASecondFingerIsRefusedAndTheFirstTapsOnce) {
  auto tap = ui::TapGestureRecognizer::create();
  pad->addGestureRecognizer(tap);
  record(tap, "pad");
  auto window = app.window();
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, {120, 200}));
  // The first finger is still down, so a second begin is turned away. Its end is sent after the
  // first finger has lifted, when there is no touch left for it to close.
  EXPECT_FALSE(window->sendTouch(ui::Touch::Phase::Began, {100, 180}));
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, {120, 200}));
  EXPECT_FALSE(window->sendTouch(ui::Touch::Phase::Ended, {100, 180})) << "the second finger never began";
  clock.advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"pad ended"}));
}

TEST_F(GestureTest, AViewTakenAwayUnderTheFingerRecognisesNothing) {
  auto inner = plainInner(pad);
  auto in = ui::TapGestureRecognizer::create();
  inner->addGestureRecognizer(in);
  record(in, "inner");
  auto out = ui::TapGestureRecognizer::create();
  pad->addGestureRecognizer(out);
  record(out, "outer");
  auto button = buttonInner(*this, screen->view());
  auto window = app.window();
  // The point lies in inner, so the touch concerns the recognisers of both inner and pad. Removing
  // inner must end it for pad as well, though pad itself stays in the window.
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, {110, 190}));
  inner->removeFromSuperview();
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, {110, 190}));
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, {70, 70}));
  // The same for a control: the button goes between begin and end, so its up inside must not be
  // logged.
  button->removeFromSuperview();
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, {70, 70}));
  clock.advance(1);
  EXPECT_TRUE(log.empty());
  // inner is gone by now, so the tap falls on pad itself; any touch state left over from the two
  // broken ones would show here.
  ASSERT_TRUE(app.tap(pad));
  EXPECT_EQ(log, (std::vector<std::string>{"outer ended"})) << "the next touch is whole again";
}

}  // namespace
