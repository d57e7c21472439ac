/*
 * Checks how the on-screen keyboard follows the focus and what its notifications say. A minimal
 * text input takes or gives up the focus, the keyboard posts its moves, and the fixture's
 * observers note their names and target frames in order. The manual clock decides when the
 * animation ends. Further tests type through the harness and change the keyboard's height while it
 * is up and while it is hidden.
 */
#include "ui/Keyboard.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/TextInput.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// The smallest text input: takes the focus, keeps a text and refuses more than `limit` bytes,
// as a delegate's check would.
struct Field : ui::View, ui::TextInput {
  using ui::View::View;
  std::string text;
  // Counted in bytes, not characters, and public so that a test can lower it.
  std::size_t limit = 100;
  bool canBecomeFirstResponder() const override { return true; }
  ui::TextInput* textInput() override { return this; }
  std::string inputText() const override { return text; }
  // Takes the whole text or none of it: a refused insertion leaves the old text as it was, and the
  // false result is how the caller learns of it.
  bool insertText(const std::string& more) override {
    if (text.size() + more.size() > limit) return false;
    text += more;
    return true;
  }
  bool replaceText(const std::string& all) override {
    if (all.size() > limit) return false;
    text = all;
    return true;
  }
};

struct KeyboardTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  // Notification names in the order they arrived, cut down to their endings. Tests clear the list
  // between steps to see only what the next step causes.
  std::vector<std::string> notes;
  ui::Rect lastEnd;
  // The screen is hosted first, so that fields added later are inside a window and can take the
  // focus.
  void SetUp() override {
    app.host(screen);
    auto& center = base::NotificationCenter::defaultCenter();
    for (const char* name : {ui::Keyboard::kWillShowNotification, ui::Keyboard::kDidShowNotification,
                             ui::Keyboard::kWillHideNotification, ui::Keyboard::kWillChangeFrameNotification})
      center.addObserver(name, [this](const base::Notification& n) {
        // Cuts off the common prefix, leaving for example "WillShow".
        notes.push_back(n.name.substr(std::string("ui.Keyboard").size()));
        // Overwritten by each notification, so it holds the target frame of the latest one.
        lastEnd = ui::Keyboard::frameEnd(n.userInfo);
        EXPECT_EQ(base::doubleValue(n.userInfo[ui::Keyboard::kDurationKey]), 0.25);
      });
  }
  std::shared_ptr<Field> addField(ui::Rect frame) {
    auto field = std::make_shared<Field>(frame);
    screen->view()->addSubview(field);
    return field;
  }
};

TEST_F(KeyboardTest, FocusOnATextInputShowsTheKeyboardAndLosingItHidesIt) {
  auto field = addField({20, 100, 200, 30});
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(notes, (std::vector<std::string>{"WillChangeFrame", "WillShow"}));
  // The keyboard's 216 points end at the bottom of the 667-point screen, so its top is at 451.
  EXPECT_EQ(lastEnd, (ui::Rect{0, 667 - 216, 375, 216}));
  // DidShow waits for the animation to end, so it appears only once the clock has moved on.
  clock.advance(ui::Keyboard::kAnimationDuration);
  EXPECT_EQ(notes.back(), "DidShow");
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_EQ(app.window()->firstResponder(), field);

  notes.clear();
  EXPECT_TRUE(screen->view()->endEditing(false));
  EXPECT_EQ(notes, (std::vector<std::string>{"WillChangeFrame", "WillHide"}));
  // Hidden means just below the screen: the top edge stands at the screen's height.
  EXPECT_EQ(lastEnd.y(), 667);
  EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(KeyboardTest, MovingTheFocusBetweenInputsKeepsTheKeyboardUp) {
  auto first = addField({20, 100, 200, 30});
  auto second = addField({20, 150, 200, 30});
  first->becomeFirstResponder();
  // Drops the notes of the first focus, so that the count below concerns the change of focus
  // alone.
  notes.clear();
  second->becomeFirstResponder();
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "WillHide"), 0);
  EXPECT_FALSE(first->isFirstResponder());
  second->removeFromSuperview();
  EXPECT_EQ(notes.back(), "WillHide") << "a focused input that leaves the window gives the focus up";
  EXPECT_EQ(app.window()->firstResponder(), nullptr);
  auto plain = ui::View::create({0, 0, 10, 10});
  screen->view()->addSubview(plain);
  EXPECT_FALSE(plain->becomeFirstResponder()) << "a plain view takes no focus";
  // A Field would accept the focus, but this one was never added to a view, so being outside a
  // window is the only reason left for the refusal.
  auto loose = std::make_shared<Field>(ui::Rect{});
  EXPECT_FALSE(loose->becomeFirstResponder()) << "nor does a view outside a window";
}

TEST_F(KeyboardTest, FieldsAreFilledInReadingOrderAndTypingGoesToTheFocus) {
  // Added in an order that differs from the reading order. Sorted from top to bottom and then left
  // to right, index 0 is left, 1 is right and 2 is lower.
  auto lower = addField({20, 300, 200, 30});
  auto right = addField({200, 100, 100, 30});
  auto left = addField({20, 100, 100, 30});
  ASSERT_TRUE(app.fillField(0, "left"));
  ASSERT_TRUE(app.fillField(2, "lower"));
  EXPECT_EQ(left->text, "left");
  EXPECT_EQ(lower->text, "lower");
  EXPECT_TRUE(lower->isFirstResponder());
  ASSERT_TRUE(app.type("!"));
  EXPECT_EQ(lower->text, "lower!");
  // The eight bytes of "too long" exceed this limit, so the field refuses them and stays empty,
  // and the harness reports the refusal.
  right->limit = 3;
  EXPECT_FALSE(app.fillField(1, "too long"));
  EXPECT_NE(app.lastError().find("refused"), std::string::npos);
  EXPECT_EQ(right->text, "");
  // There are three fields, so index 3 is one past the last.
  EXPECT_FALSE(app.fillField(3, "x"));
  screen->view()->endEditing(true);
  EXPECT_FALSE(app.type("x")) << "nothing has the focus";
}

}  // namespace

TEST_F(KeyboardTest, EveryMoveSaysWhereTheKeyboardStoodAndWhereItGoes) {
  std::vector<std::pair<ui::Rect, ui::Rect>> moves;
  base::NotificationCenter::defaultCenter().addObserver(
      ui::Keyboard::kWillChangeFrameNotification, [&](const base::Notification& n) {
        moves.emplace_back(ui::Keyboard::frameBegin(n.userInfo), ui::Keyboard::frameEnd(n.userInfo));
      });
  // Both frames have the same size and differ only in their top edge: 667 when hidden, 451 when
  // shown.
  const ui::Rect hidden{0, 667, 375, 216}, shown{0, 667 - 216, 375, 216};
  auto first = addField({20, 100, 200, 30});
  auto second = addField({20, 150, 200, 30});
  ASSERT_TRUE(first->becomeFirstResponder());
  ASSERT_TRUE(second->becomeFirstResponder());
  // Another input method: the panel grows and shrinks where it stands.
  ui::Keyboard::setHeight(252);
  // The height is already 252, so this call announces nothing; the list below has no entry for it.
  ui::Keyboard::setHeight(252);
  ui::Keyboard::setHeight(180);
  ASSERT_TRUE(screen->view()->endEditing(false));
  // Moving the focus is announced too, with equal start and end. The heights then put the top at
  // 667 - 252 = 415 and 667 - 180 = 487, and each move starts where the last one ended. Hiding
  // keeps the height of 180.
  EXPECT_EQ(moves, (std::vector<std::pair<ui::Rect, ui::Rect>>{{hidden, shown},
                                                               {shown, shown},
                                                               {shown, {0, 667 - 252, 375, 252}},
                                                               {{0, 667 - 252, 375, 252}, {0, 667 - 180, 375, 180}},
                                                               {{0, 667 - 180, 375, 180}, {0, 667, 375, 180}}}));
  // A height set while hidden is only kept for the next time it shows.
  moves.clear();
  ui::Keyboard::setHeight(200);
  EXPECT_TRUE(moves.empty());
  ASSERT_TRUE(first->becomeFirstResponder());
  // The last move ends with its top at 667 - 200 = 467, so the height set while hidden was used.
  EXPECT_EQ(moves.back().second, (ui::Rect{0, 667 - 200, 375, 200}));
  // The height belongs to no object that goes away with the test, so it is put back to the default
  // here.
  ui::Keyboard::reset();
  EXPECT_EQ(ui::Keyboard::height(), ui::Keyboard::kHeight);
}
