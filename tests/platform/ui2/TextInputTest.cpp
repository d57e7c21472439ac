/*
 * Drives a text field and text views the way a user would, with taps, typing, deleting and the
 * return key, and checks what comes back out. One fixture hosts a screen with a single field,
 * whose delegate answers from flags and keeps a record of what it was asked, while two counters
 * follow the editing-changed event and the text notification. A test sets the flags before the tap
 * or typing they should influence, then compares the records with the field's state. The text view
 * tests build their own views, and one gives its view a delegate that turns return into sending.
 */
#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/TextField.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextView.h"
#include "ui/TextViewDelegate.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using base::text::Range;

// Limits the field to `limit` UTF-16 units and records what it was asked, in order.
struct Limit : ui::TextFieldDelegate {
  // Roomy enough for the texts these tests enter, so length causes a refusal only where a test
  // lowers it.
  std::size_t limit = 100;
  bool mayBegin = true;
  bool mayClear = true;
  std::vector<std::string> calls;
  std::vector<Range> ranges;
  // The question is recorded before the answer is given, so a refused attempt still leaves
  // "shouldBegin" behind without a "didBegin".
  bool textFieldShouldBeginEditing(ui::TextField&) override {
    calls.push_back("shouldBegin");
    return mayBegin;
  }
  void textFieldDidBeginEditing(ui::TextField&) override { calls.push_back("didBegin"); }
  void textFieldDidEndEditing(ui::TextField&) override { calls.push_back("didEnd"); }
  // Works out the length the text would have after the change: the current units, less those
  // replaced, plus the new ones. With "a😀b" (4 units) and a limit of 4, adding "c" gives 4 - 0 + 1
  // = 5 and is refused. Ranges go into their own list, so typing does not disturb the order kept
  // in `calls`.
  bool shouldChangeCharactersInRange(ui::TextField& field, Range range, const std::string& text) override {
    ranges.push_back(range);
    std::size_t length = base::text::utf16Length(field.text()) - range.length + base::text::utf16Length(text);
    return length <= limit;
  }
  bool textFieldShouldClear(ui::TextField&) override {
    calls.push_back("shouldClear");
    return mayClear;
  }
  bool textFieldShouldReturn(ui::TextField&) override {
    calls.push_back("shouldReturn");
    return true;
  }
};

// Members are built from top to bottom, so the sandbox, clock and harness exist before any view
// and outlive them all on the way down. Both counters start at zero for each test, because gtest
// makes a new fixture object every time.
struct TextInputTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<ui::TextField> field = ui::TextField::create({20, 100, 300, 30});
  std::shared_ptr<Limit> limit = std::make_shared<Limit>();
  int changes = 0;
  int notices = 0;
  void SetUp() override {
    app.host(screen);
    field->setDelegate(limit);
    field->addAction([this](ui::Control&) { ++changes; }, ui::Control::EditingChanged);
    // Passing the field as the observed object limits the count to its own notifications, so text
    // views in the same test do not add to it.
    base::NotificationCenter::defaultCenter().addObserver(
        ui::TextField::kTextDidChangeNotification, [this](const base::Notification&) { ++notices; }, field.get());
    screen->view()->addSubview(field);
  }
};

TEST_F(TextInputTest, TheDelegateRefusesAChangeAndAnEmojiCountsAsTwoUnits) {
  limit->limit = 4;
  ASSERT_TRUE(app.tap(field));
  ASSERT_TRUE(app.type("a😀"));
  // A single question at position 0 covers the whole typed string; asking per character would have
  // left {1, 0} as the last range. That is also why two accepted calls to type make two changes
  // below.
  EXPECT_EQ(limit->ranges.back(), (Range{0, 0}));
  ASSERT_TRUE(app.type("b"));
  EXPECT_EQ(limit->ranges.back(), (Range{3, 0})) << "a is one unit, the emoji two";
  EXPECT_EQ(field->text(), "a😀b");
  EXPECT_FALSE(app.type("c"));
  EXPECT_EQ(app.lastError(), "the text input refused \"c\"");
  EXPECT_EQ(field->text(), "a😀b");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(notices, 2);

  // Deleting backwards takes the whole emoji once it is last.
  ASSERT_TRUE(field->deleteBackward());
  // The first delete removed "b", so this one starts from "a😀" and asks about the emoji's two
  // units at 1 and 2. Deletions pass through the delegate just as insertions do.
  ASSERT_TRUE(field->deleteBackward());
  EXPECT_EQ(limit->ranges.back(), (Range{1, 2}));
  EXPECT_EQ(field->text(), "a");
}

TEST_F(TextInputTest, ATapBeginsEditingThroughTheDelegateAndShowsTheKeyboard) {
  std::vector<std::string> events;
  field->addAction([&events](ui::Control&) { events.push_back("began"); }, ui::Control::EditingDidBegin);
  field->addAction([&events](ui::Control&) { events.push_back("ended"); }, ui::Control::EditingDidEnd);
  limit->mayBegin = false;
  // The result says that the tap was delivered, not that editing began: the delegate refuses here
  // and the field stays unfocused.
  EXPECT_TRUE(app.tap(field));
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(limit->calls, (std::vector<std::string>{"shouldBegin"}));

  limit->mayBegin = true;
  // Without this, the "shouldBegin" of the refused tap would still head the list compared below.
  limit->calls.clear();
  app.advance(1);
  ASSERT_TRUE(app.tap(field));
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(field->isEditing());
  EXPECT_TRUE(ui::Keyboard::isShown());
  EXPECT_EQ(limit->calls, (std::vector<std::string>{"shouldBegin", "didBegin"}));
  // Called on the containing view rather than the field, so this also checks that the request
  // reaches a first responder further down.
  screen->view()->endEditing(true);
  EXPECT_EQ(limit->calls.back(), "didEnd");
  EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
  EXPECT_FALSE(ui::Keyboard::isShown());
}

TEST_F(TextInputTest, TheReturnKeyAsksTheDelegateAndEndsOnExit) {
  int exits = 0;
  field->addAction([&exits](ui::Control&) { ++exits; }, ui::Control::EditingDidEndOnExit);
  ASSERT_TRUE(field->becomeFirstResponder());
  // The line end acts as the return key and is not inserted, so the text stays at two characters
  // while the exit event fires and the field gives up focus.
  ASSERT_TRUE(app.type("张三\n"));
  EXPECT_EQ(field->text(), "张三");
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(limit->calls.back(), "didEnd");

  field->setText("");
  field->setEnablesReturnKeyAutomatically(true);
  ASSERT_TRUE(field->becomeFirstResponder());
  // Needs the field to be both empty and focused, hence the two steps before it. The exit count
  // staying at 1 shows that the refused press sends no event.
  EXPECT_FALSE(field->pressReturn()) << "the return key waits for text";
  EXPECT_EQ(exits, 1);
}

TEST_F(TextInputTest, TheClearButtonShowsWhileEditingAndAsksBeforeClearing) {
  field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
  field->setText("13800000000");
  app.dump();
  // There is text to clear, but the field is not being edited yet, so the button must be absent.
  EXPECT_FALSE(app.find("清除文本"));
  ASSERT_TRUE(field->becomeFirstResponder());
  ASSERT_TRUE(app.find("清除文本"));
  limit->mayClear = false;
  ASSERT_TRUE(app.tap("清除文本"));
  EXPECT_EQ(field->text(), "13800000000");
  limit->mayClear = true;
  app.advance(1);
  ASSERT_TRUE(app.tap("清除文本"));
  EXPECT_EQ(field->text(), "");
  // Neither setText nor the refused clear counts as a change; the one counted is the clear that
  // the delegate allowed.
  EXPECT_EQ(changes, 1);
}

TEST_F(TextInputTest, SettingTextFromCodeTellsNobody) {
  field->setText("from code");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(notices, 0);
  // An empty list shows that setText does not even ask the delegate, so a length limit there does
  // not hold back text set from code.
  EXPECT_TRUE(limit->ranges.empty());
}

TEST_F(TextInputTest, TheInspectorShowsTextPlaceholderAndBulletsForSecureEntry) {
  field->setPlaceholder("请输入手机号");
  EXPECT_NE(app.dump().find("TextField (20,100,300,30) \"\" placeholder=\"请输入手机号\""), std::string::npos)
      << app.dump();
  // Filling also focuses the field, which is why the next dump is expected to contain
  // "first-responder".
  ASSERT_TRUE(ui::automation::fillField(0, "13800000000"));
  EXPECT_NE(app.dump().find("\"13800000000\" first-responder placeholder=\"请输入手机号\""), std::string::npos)
      << app.dump();
  field->setSecureTextEntry(true);
  // Three characters but four UTF-16 units, 1 + 1 + 2, and the dump is expected to show one bullet
  // per unit.
  field->setText("pa😀");
  std::string dump = app.dump();
  // Searches the whole dump, not just the field's line, so nothing else on the screen may print
  // these two letters.
  EXPECT_EQ(dump.find("pa"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"••••\""), std::string::npos) << dump;
}

TEST_F(TextInputTest, SideViewsShowByTheirModes) {
  auto icon = ui::View::create({0, 0, 20, 20});
  auto eye = ui::Button::create(ui::Button::Type::Custom, {0, 0, 30, 30});
  eye->setAccessibilityLabel("显示密码");
  field->setLeftView(icon);
  field->setLeftViewMode(ui::TextField::ViewMode::Always);
  field->setRightView(eye);
  field->setRightViewMode(ui::TextField::ViewMode::WhileEditing);
  app.dump();
  // The icon was created at y 0; the field centres it in its height of 30: (30 - 20) / 2 = 5.
  EXPECT_EQ(icon->frame(), (ui::Rect{0, 5, 20, 20}));
  EXPECT_FALSE(app.find("显示密码"));
  ASSERT_TRUE(field->becomeFirstResponder());
  ASSERT_TRUE(app.find("显示密码"));
  // Flush with the right edge: 300 - 30 = 270. At the full height of 30, the centred y is 0.
  EXPECT_EQ(eye->frame(), (ui::Rect{270, 0, 30, 30}));
}

TEST_F(TextInputTest, BeginAndEndOfEditingArePostedForTheField) {
  std::vector<std::string> posted;
  auto& center = base::NotificationCenter::defaultCenter();
  for (const char* name :
       {ui::TextField::kTextDidBeginEditingNotification, ui::TextField::kTextDidEndEditingNotification})
    center.addObserver(
        name, [&posted](const base::Notification& n) { posted.push_back(n.name); }, field.get());
  ASSERT_TRUE(field->becomeFirstResponder());
  ASSERT_TRUE(field->resignFirstResponder());
  EXPECT_EQ(posted, (std::vector<std::string>{ui::TextField::kTextDidBeginEditingNotification,
                                              ui::TextField::kTextDidEndEditingNotification}));
}

TEST_F(TextInputTest, ADisabledFieldTakesNoFocus) {
  field->setEnabled(false);
  EXPECT_FALSE(field->becomeFirstResponder());
  field->setEnabled(true);
  ASSERT_TRUE(field->becomeFirstResponder());
  // Disabling a field that is being edited must also take its focus away, not just block the next
  // attempt.
  field->setEnabled(false);
  EXPECT_FALSE(field->isFirstResponder());
}

// The chat input bar's pattern: return sends instead of typing a line end.
struct Chat : ui::TextViewDelegate {
  std::vector<std::string> sent;
  int changes = 0;
  // Only a change that is exactly one line end sends; longer text containing one is let through.
  // The text is stored before the view is emptied, and returning false keeps the line end out of
  // the emptied view.
  bool shouldChangeTextInRange(ui::TextView& view, Range, const std::string& text) override {
    if (text != "\n") return true;
    sent.push_back(view.text());
    view.setText("");
    return false;
  }
  void textViewDidChange(ui::TextView&) override { ++changes; }
};

TEST_F(TextInputTest, ATextViewAsksBeforeEachChangeAndGrowsWithItsText) {
  auto view = ui::TextView::create({0, 400, 300, 36});
  view->setFont(ui::Font::systemFont(16));
  auto chat = std::make_shared<Chat>();
  view->setDelegate(chat);
  screen->view()->addSubview(view);
  ASSERT_TRUE(app.tap(view));
  ASSERT_TRUE(view->isFirstResponder());
  ASSERT_TRUE(app.type("你好"));
  EXPECT_EQ(chat->changes, 1);
  // One line: 19.2 high plus the 8-point insets above and below.
  EXPECT_EQ(view->sizeThatFits({300, 0}), (ui::Size{300, 36}));
  // False because the delegate turned the line end down, even though the message was sent.
  EXPECT_FALSE(app.type("\n"));
  EXPECT_EQ(chat->sent, (std::vector<std::string>{"你好"}));
  EXPECT_EQ(view->text(), "");

  // 300 − 10 of padding holds 18 wide characters a line: 40 make three lines.
  std::string long_;
  for (int i = 0; i < 40; ++i) long_ += "字";
  // Lines of 18, 18 and 4 characters, since 290 / 16 = 18.125.
  ASSERT_TRUE(view->insertText(long_));
  EXPECT_DOUBLE_EQ(view->contentSize().height, std::ceil(3 * 19.2 + 16));
  // Index 39 is the last of the 40 characters. The expected offset uses the unrounded height, 73.6
  // - 36 = 37.6, whereas the content size is rounded up to 74.
  view->scrollRangeToVisible({39, 1});
  // The last line and the inset under it come into view.
  EXPECT_DOUBLE_EQ(view->contentOffset().y, 8 + 3 * 19.2 + 8 - 36);
}

TEST_F(TextInputTest, ATextViewsLineSpacingGoesBetweenItsLinesOnly) {
  auto view = ui::TextView::create({0, 400, 300, 36});
  view->setFont(ui::Font::systemFont(16));
  std::string long_;
  for (int i = 0; i < 40; ++i) long_ += "字";
  view->setText(long_);
  view->setLineSpacing(5);
  EXPECT_EQ(view->lineSpacing(), 5);
  // Three lines of 19.2 with two gaps of 5 between them, and the insets.
  EXPECT_DOUBLE_EQ(view->sizeThatFits({300, 0}).height, std::ceil(3 * 19.2 + 2 * 5 + 16));
  view->setText("你好");
  EXPECT_DOUBLE_EQ(view->sizeThatFits({300, 0}).height, 36) << "one line has no gap";
  // Negative spacing is stored as 0, so lines cannot be pulled into each other.
  view->setLineSpacing(-3);
  EXPECT_EQ(view->lineSpacing(), 0);
}

TEST_F(TextInputTest, AReadOnlyTextViewTakesNoTyping) {
  auto view = ui::TextView::create({0, 400, 300, 100});
  view->setEditable(false);
  // Read-only blocks the user's input, not the code's: this text is set after editing was switched
  // off and still shows in the dump.
  view->setText("条款");
  screen->view()->addSubview(view);
  EXPECT_FALSE(view->becomeFirstResponder());
  EXPECT_FALSE(view->insertText("x"));
  EXPECT_NE(app.dump().find("TextView (0,400,300,100) \"条款\" read-only"), std::string::npos) << app.dump();
}

}  // namespace
