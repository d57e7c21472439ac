/*
 * Drives buttons, switches, segments and page dots with simulated touches on a hosted screen, and
 * checks which events reach their actions and what state they leave. The fixture hosts one screen;
 * a test adds its controls to that screen's view, then taps by title, by view, by picture name or
 * at a point. Actions append to local lists or counters, so order and number of events can be
 * compared after each touch. Other tests send no touches and check how buttons choose and place
 * their title and picture, and how labels measure text.
 */
#include "ui/Control.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Inspector.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/SegmentedControl.h"
#include "ui/Switch.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using ui::Control;

// Members are destroyed in reverse order, so the screen reference and the harness go before the
// clock and the sandbox they were built after.
struct ControlTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  void SetUp() override { app.host(screen); }

  // The title is also the text by which app.tap finds the button. The default frame lies within
  // the 300 by 300 views that the hit test lays over it or moves it into.
  std::shared_ptr<ui::Button> addButton(const std::string& title, ui::Rect frame = {20, 100, 120, 44}) {
    auto button = ui::Button::create(ui::Button::Type::Custom, frame);
    button->setTitle(title);
    screen->view()->addSubview(button);
    return button;
  }
};

// A screen-like target that records what its actions saw.
struct Target : std::enable_shared_from_this<Target> {
  // Both actions write to one list, so it keeps the order in which they ran.
  std::vector<std::string> seen;
  void pressed(ui::Button& sender) { seen.push_back("pressed " + sender.currentTitle()); }
  void touched() { seen.push_back("touched"); }
};

TEST_F(ControlTest, ATapSendsTouchDownThenUpInsideToTargetsWhileTheyLive) {
  auto button = addButton("OK");
  auto target = std::make_shared<Target>();
  std::vector<unsigned> events;
  // The action for the later event is registered first, so the expected order can only come from
  // the touch itself and not from registration.
  button->addTarget(target, &Target::pressed, Control::TouchUpInside);
  button->addTarget(target, &Target::touched, Control::TouchDown);
  // Each block copies e, because the loop variable is gone by the time a touch runs the block. The
  // last two events are listened for to show that a plain tap sends neither.
  for (unsigned e : {Control::TouchDown, Control::TouchUpInside, Control::TouchUpOutside, Control::ValueChanged})
    button->addAction([&events, e](Control&) { events.push_back(e); }, e);
  ASSERT_TRUE(app.tap("OK")) << app.lastError();
  EXPECT_EQ(target->seen, (std::vector<std::string>{"touched", "pressed OK"}));
  EXPECT_EQ(events, (std::vector<unsigned>{Control::TouchDown, Control::TouchUpInside}));
  EXPECT_FALSE(button->isHighlighted());

  std::weak_ptr<Target> weak = target;
  // This was the only strong reference, so the target dies here while its two registrations were
  // never removed. The next tap must skip them.
  target.reset();
  EXPECT_TRUE(weak.expired()) << "a control does not keep its target";
  EXPECT_TRUE(app.tap("OK"));
  EXPECT_EQ(button->actionCount(Control::TouchUpInside), 1u) << "only the block is left";
}

TEST_F(ControlTest, APictureButtonIsFoundByItsPictureName) {
  auto back = ui::Button::create(ui::Button::Type::Custom, {0, 100, 44, 44});
  back->setBackgroundImage(ui::Image::named("back_arrow_normal"), Control::Normal);
  screen->view()->addSubview(back);
  auto save = ui::Button::create(ui::Button::Type::Custom, {300, 100, 44, 44});
  save->setImage(ui::Image::named("save_btn"), Control::Normal);
  screen->view()->addSubview(save);
  int saved = 0;
  save->addAction([&saved](Control&) { ++saved; }, Control::TouchUpInside);

  EXPECT_EQ(ui::automation::findByPicture("save_btn"), save);
  EXPECT_EQ(ui::automation::findByPicture("back_arrow_normal"), back) << "a background picture counts too";
  ASSERT_TRUE(ui::automation::tap("~save_btn"));
  EXPECT_EQ(saved, 1);

  // A picture search passes over disabled controls, so the error says that nothing was found, not
  // that the control is disabled.
  save->setEnabled(false);
  auto outcome = ui::automation::tap("~save_btn");
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.error, "nothing on screen shows the picture save_btn");
  EXPECT_FALSE(ui::automation::tap("~no_such_picture"));
}

TEST_F(ControlTest, DraggingOffTheControlExitsAndEndsOutside) {
  auto button = addButton("Drag");
  std::vector<unsigned> events;
  for (unsigned e : {Control::TouchDragExit, Control::TouchUpInside, Control::TouchUpOutside})
    button->addAction([&events, e](Control&) { events.push_back(e); }, e);
  // Converting to a null view gives the coordinates that drag takes its points in.
  ui::Point center = button->convertPointTo(button->bounds().center(), nullptr);
  // The button is 44 high, so 200 points below its centre is 178 past its bottom edge, well out of
  // the tracking margin.
  ASSERT_TRUE(ui::automation::drag(center, {center.x, center.y + 200}, 4, 0.2));
  EXPECT_EQ(events, (std::vector<unsigned>{Control::TouchDragExit, Control::TouchUpOutside}));
  events.clear();
  // Half of the 120 point width is 60, so this drag ends right on the edge. No exit is sent
  // either, as the list holds the one event.
  ASSERT_TRUE(ui::automation::drag(center, {center.x + 60, center.y}, 2, 0.1));
  EXPECT_EQ(events, (std::vector<unsigned>{Control::TouchUpInside})) << "within the tracking margin counts as inside";
}

TEST_F(ControlTest, ATapOnAHiddenDisabledOrCoveredViewDoesNothing) {
  struct Case {
    const char* what;
    std::function<void(ui::Button&, ui::View& screenView)> arrange;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"hidden", [](ui::Button& b, ui::View&) { b.setHidden(true); }, "not on screen"},
      {"inside a hidden view",
       [](ui::Button& b, ui::View& v) {
         // The holder takes the button over from the screen's view, so the button itself stays
         // visible and only its superview is hidden. The lock turns the plain reference back into
         // the shared pointer that addSubview needs.
         auto holder = ui::View::create({0, 0, 300, 300});
         v.addSubview(holder);
         holder->addSubview(b.weak_from_this().lock());
         holder->setHidden(true);
       },
       "not on screen"},
      {"disabled", [](ui::Button& b, ui::View&) { b.setEnabled(false); }, "disabled"},
      {"covered", [](ui::Button&, ui::View& v) { v.addSubview(ui::View::create({0, 0, 300, 300})); }, "covered"},
      {"under a non-interactive superview",
       [](ui::Button& b, ui::View& v) {
         auto holder = ui::View::create({0, 0, 300, 300});
         v.addSubview(holder);
         holder->addSubview(b.weak_from_this().lock());
         // The button is still visible and enabled, but a touch at its place cannot reach it
         // through this holder, which is reported in the same way as a view lying on top.
         holder->setUserInteractionEnabled(false);
       },
       "covered"},
  };
  for (const auto& c : cases) {
    auto button = addButton("Hit");
    int fired = 0;
    // Listening for all events also catches a touch that starts and is then dropped, which a check
    // of TouchUpInside alone would miss.
    button->addAction([&](Control&) { ++fired; }, Control::AllEvents);
    c.arrange(*button, *screen->view());
    // The tap names the view and not its title, since a text search would skip the disabled button
    // and give another error.
    EXPECT_FALSE(app.tap(std::static_pointer_cast<ui::View>(button))) << c.what;
    EXPECT_NE(app.lastError().find(c.error), std::string::npos) << c.what << ": " << app.lastError();
    EXPECT_EQ(fired, 0) << c.what;
    // The loop walks a copy, because removing a child changes the list it came from. Clearing the
    // screen keeps one row's holder or cover from affecting the next.
    for (auto& child : std::vector(screen->view()->subviews())) child->removeFromSuperview();
  }
  auto disabled = addButton("Off");
  disabled->setEnabled(false);
  EXPECT_FALSE(app.tap("Off")) << "a text search skips disabled controls";
}

TEST_F(ControlTest, AButtonShowsWhatItsStateHasOrElseTheNormalState) {
  auto button = addButton("Normal");
  button->setTitle("Chosen", Control::Selected);
  // Four pixels of four bytes each make the 16 bytes.
  auto plain = ui::Image::withPixels(2, 2, std::vector<std::uint8_t>(16, 255));
  button->setImage(plain);
  EXPECT_EQ(button->currentTitle(), "Normal");
  button->setSelected(true);
  EXPECT_EQ(button->currentTitle(), "Chosen");
  EXPECT_EQ(button->currentImage(), plain) << "no picture for selected: the normal one";
  EXPECT_EQ(button->titleLabel()->text(), "Chosen");
  // The state is now selected and highlighted together. The lookup goes straight to the normal
  // title and does not try the selected one on the way.
  button->setHighlighted(true);
  EXPECT_EQ(button->currentTitle(), "Normal") << "selected and highlighted together has no title of its own";
  // An empty optional removes the title for this state, so the button, still selected, falls back
  // to the normal one.
  button->setTitle(std::nullopt, Control::Selected);
  button->setHighlighted(false);
  EXPECT_EQ(button->currentTitle(), "Normal");
}

// A button kind that places its picture above its title, as custom tab buttons do.
struct StackedButton : ui::Button {
  StackedButton() : ui::Button(Type::Custom, {0, 0, 80, 49}) {}
  // For the 49 point height the picture is 29.4 tall, and the title starts at 29.4 and takes the
  // remaining 19.6.
  ui::Rect imageRectForContentRect(const ui::Rect& r) const override { return {0, 3, r.width(), r.height() * 0.6}; }
  ui::Rect titleRectForContentRect(const ui::Rect& r) const override {
    return {0, r.height() * 0.6, r.width(), r.height() * 0.4};
  }
};

TEST_F(ControlTest, SubclassesPlaceTitleAndPicture) {
  // Made directly, since Button::create would give a plain button without the overrides.
  auto button = std::make_shared<StackedButton>();
  button->setTitle("Tab");
  screen->view()->addSubview(button);
  // The overridden rectangles reach the two subviews during layout, so it must run before their
  // frames are read.
  button->layoutIfNeeded();
  ui::Rect image = button->imageView()->frame(), title = button->titleLabel()->frame();
  EXPECT_EQ(image.origin, (ui::Point{0, 3}));
  EXPECT_NEAR(image.height(), 49 * 0.6, 1e-9);
  EXPECT_NEAR(title.y(), 49 * 0.6, 1e-9);
  EXPECT_NEAR(title.maxY(), 49, 1e-9);
  EXPECT_EQ(title.width(), 80);
}

TEST_F(ControlTest, SwitchesSegmentsAndPageDotsChangeValueOnTaps) {
  auto toggle = ui::Switch::create({20, 80, 0, 0});
  auto segments = ui::SegmentedControl::create({"Day", "Week", "Month"}, {20, 150, 300, 30});
  auto dots = ui::PageControl::create({20, 200, 300, 37});
  dots->setNumberOfPages(5);
  dots->setCurrentPage(2);
  int changes = 0;
  // The three kinds share one counter through their common base, so the expected numbers below are
  // running totals.
  for (Control* c : std::initializer_list<Control*>{toggle.get(), segments.get(), dots.get()}) {
    c->addAction([&](Control&) { ++changes; }, Control::ValueChanged);
    screen->view()->addSubview(std::static_pointer_cast<ui::View>(c->weak_from_this().lock()));
  }
  // The switch was given no size and takes its own.
  EXPECT_EQ(toggle->frame().size, (ui::Size{51, 31}));
  ASSERT_TRUE(app.tap(std::static_pointer_cast<ui::View>(toggle)));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(changes, 1);
  toggle->setOn(false);
  EXPECT_EQ(changes, 1) << "changes in code send nothing";

  // A drag that ends where it starts is a tap at that point. Each of the three segments is 100
  // wide, so 250 falls in the third, index 2.
  ASSERT_TRUE(ui::automation::drag({20 + 250, 165}, {20 + 250, 165}, 1, 0));
  EXPECT_EQ(segments->selectedSegmentIndex(), 2);
  EXPECT_EQ(changes, 2);
  ASSERT_TRUE(ui::automation::drag({20 + 250, 165}, {20 + 250, 165}, 1, 0));
  EXPECT_EQ(changes, 2) << "touching the selected segment again changes nothing";

  // A touch to the right of the current dot moves on by one page, however far out it is: from 2 to
  // 3 here, not to the last page. The touch at the left end goes back by one.
  ASSERT_TRUE(ui::automation::drag({20 + 290, 210}, {20 + 290, 210}, 1, 0));
  EXPECT_EQ(dots->currentPage(), 3);
  ASSERT_TRUE(ui::automation::drag({25, 210}, {25, 210}, 1, 0));
  EXPECT_EQ(dots->currentPage(), 2);
  EXPECT_EQ(changes, 4);
}

TEST_F(ControlTest, PageDotsDrawnWithPicturesShowThemAndTakeTheirWidth) {
  auto dots = ui::PageControl::create({0, 200, 375, 37});
  dots->setNumberOfPages(3);
  screen->view()->addSubview(dots);
  // The description counts pages from one, while currentPage counts from zero.
  EXPECT_EQ(ui::Inspector::describe(*dots), "PageControl (0,200,375,37) page=1/3");
  EXPECT_EQ(dots->sizeThatFits({}).width, 3 * 14 - 7) << "tinted dots are 7 points wide";

  auto other = ui::Image::named("save_btn");
  auto current = ui::Image::named("main_badge_btn");
  ASSERT_FALSE(other->isEmpty());
  dots->setPageIndicatorImage(other);
  dots->setCurrentPageIndicatorImage(current);
  dots->setCurrentPage(1);
  EXPECT_EQ(ui::Inspector::describe(*dots),
            "PageControl (0,200,375,37) dot=save_btn currentDot=main_badge_btn page=2/3");
  // Every dot takes the width of the widest picture, but at least 7. With pictures 20 wide, three
  // dots would need 3 * 27 - 7 = 74 points.
  const double dot = std::max({7.0, other->size().width, current->size().width});
  EXPECT_EQ(dots->sizeThatFits({}).width, 3 * (dot + 7) - 7);

  // Just right of the current dot, where tinted dots would still be left of it.
  const double left = (375 - dots->sizeThatFits({}).width) / 2;
  // Page 1 is current, so its dot starts one dot and one gap after the left end. Three quarters
  // across is past its middle, which must count as a touch on the right.
  const double rightOfCurrent = left + (dot + 7) + dot * 0.75;
  ASSERT_TRUE(ui::automation::drag({rightOfCurrent, 210}, {rightOfCurrent, 210}, 1, 0));
  EXPECT_EQ(dots->currentPage(), 2);
}

TEST_F(ControlTest, LabelsMeasureOneLineAndWrapManyWithinTheirWidth) {
  auto label = ui::Label::create({0, 0, 100, 10});
  label->setFont(ui::Font::systemFont(10));
  label->setText("abcdefghij klmnopqrst");  // 21 narrow characters of 5 points
  label->sizeToFit();
  EXPECT_EQ(label->frame().size, (ui::Size{105, 12})) << "one line grows as wide as its text";
  label->setNumberOfLines(0);
  label->setFrame({0, 0, 60, 10});
  // Twelve characters would fit in 60 points, but the break goes back to the space, leaving ten on
  // each line: 50 wide and twice 12 high.
  EXPECT_EQ(label->sizeThatFits({60, 0}), (ui::Size{50, 24})) << "two lines, broken at the space";
  label->setText("医生医生医生医生");  // 8 wide characters of 10 points
  // Without spaces the text breaks between characters: six fill the 60 points and two go on to the
  // second line.
  EXPECT_EQ(label->sizeThatFits({60, 0}), (ui::Size{60, 24}));
  // Zero sets no limit on lines, so the height decides: two lines would need 24.
  EXPECT_EQ(label->textRectForBounds({0, 0, 60, 20}, 0).height(), 12) << "only one line fits 20 points";

  ui::AttributedString spaced("ab\ncd");
  // The range starts at 0 and covers all five characters, line break included. The height is then
  // 12 + 6 + 12 = 30.
  spaced.addLineSpacing(0, 5, 6);
  // Colouring only the "b" splits the text into three runs: "a", "b" and the rest, all within the
  // spaced range.
  spaced.addForegroundColor(1, 1, ui::Color::redColor());
  label->setAttributedText(spaced);
  EXPECT_EQ(label->text(), "ab\ncd");
  EXPECT_EQ(label->sizeThatFits({60, 0}).height, 30) << "two lines and the spacing between";
  auto runs = spaced.runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].location, 1u);
  EXPECT_EQ(runs[1].attributes.foregroundColor, ui::Color::redColor());
  label->setText("");
  EXPECT_EQ(label->textRectForBounds({0, 0, 60, 20}, 0), ui::Rect{}) << "no text measures zero";
}

}  // namespace
