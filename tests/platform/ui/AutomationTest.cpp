/*
 * Checks the automation calls that find views by text, tag, picture name or number and then tap,
 * hold, type, spin, swipe or scroll as a finger would. A test builds a small screen, hosts it,
 * acts through the automation layer or the harness, and then reads counters filled by the views'
 * own actions and delegates. Outcomes convert to bool and carry an error text saying which part of
 * the lookup failed. Most tests stand on a manual clock; the wait tests use real time and reply
 * threads, and the script time tests combine such threads with a manual clock.
 */
#include "ui/Automation.h"
#include "ui/AutomationScroll.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PickerView.h"
#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"
#include "ui/ScrollView.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextView.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"
#include "ui/WebViewDelegate.h"
#include "ui/Window.h"
#include "base/Activity.h"
#include "base/DateFormatter.h"
#include "base/RunLoop.h"

namespace {

namespace automation = ui::automation;

// Nothing is hosted here, unlike in a fixture that does it in SetUp: tests call app.host()
// themselves, as some put a navigation controller around the screen.
struct AutomationTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();

  std::shared_ptr<ui::View> content() { return screen->view(); }
  // The button's action keeps the raw counter pointer, so the counter has to outlive any press of
  // the button.
  std::shared_ptr<ui::Button> addButton(const std::string& title, ui::Rect frame, int* pressed) {
    auto button = ui::Button::create(ui::Button::Type::Custom, frame);
    button->setTitle(title);
    button->addAction([pressed](ui::Control&) { ++*pressed; }, ui::Control::TouchUpInside);
    content()->addSubview(button);
    return button;
  }
  std::shared_ptr<ui::Label> addLabel(const std::string& text, ui::Rect frame, std::shared_ptr<ui::View> into = {}) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    (into ? into : content())->addSubview(label);
    return label;
  }
};

// A registration-like screen: the navigation bar's title "注册" lies in front of the button "注册".
TEST_F(AutomationTest, ATextTapReachesTheButtonBehindATitleOfTheSameText) {
  screen->setTitle("注册");
  app.host(ui::NavigationController::create(screen));
  int pressed = 0;
  // The button sits right under the bar's title, so the title comes first front to back.
  auto button = addButton("注册", {0, 64, 375, 44}, &pressed);
  // The plain text lookup and the target lookup differ on purpose: findByText() takes the
  // frontmost view showing the text, while findTarget() below goes on to one that reacts to a
  // touch.
  ASSERT_NE(automation::findByText("注册"), button) << "the title is the frontmost view showing the text";

  ASSERT_TRUE(app.tap("注册")) << app.lastError();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(automation::findTarget("注册", nullptr), button);

  // The title still shows the text after this, so the error speaks of nothing tappable. A text
  // that is shown nowhere gets the other message.
  button->removeFromSuperview();
  EXPECT_FALSE(app.tap("注册"));
  EXPECT_EQ(app.lastError(), "nothing tappable shows \"注册\"");
  EXPECT_FALSE(app.tap("登录"));
  EXPECT_EQ(app.lastError(), "nothing on screen shows \"登录\"");
}

// Under a glance the screen is read from one gathering: a view added after its first lookup is
// not in it, and is once the outermost glance has ended. Nothing moves the screen meanwhile.
TEST_F(AutomationTest, AGlanceReadsOneGatheringUntilTheOutermostEnds) {
  app.host(screen);
  int pressed = 0;
  addButton("发送", {0, 100, 100, 44}, &pressed);
  {
    automation::Glance glance;
    ASSERT_TRUE(automation::findTarget("发送", nullptr));
    addButton("取消", {0, 200, 100, 44}, &pressed);
    {
      automation::Glance inner;
      EXPECT_EQ(automation::findTarget("取消", nullptr), nullptr);
    }
    EXPECT_EQ(automation::findTarget("取消", nullptr), nullptr) << "an inner glance ended the gathering";
    // While a glance stands, calls that would act on the screen or let time pass are refused, so
    // the gathered views cannot go out of date. The press count stays at 0.
    EXPECT_FALSE(automation::tap("发送"));
    EXPECT_FALSE(automation::settle());
    EXPECT_FALSE(automation::wait(0.1));
    EXPECT_EQ(pressed, 0);
  }
  EXPECT_FALSE(automation::Glance::standing());
  EXPECT_TRUE(automation::findTarget("取消", nullptr));
  ASSERT_TRUE(app.tap("取消")) << app.lastError();
  EXPECT_EQ(pressed, 1);
}

TEST_F(AutomationTest, WhatReactsToATouch) {
  app.host(screen);
  auto cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "row");
  cell->setFrame({0, 0, 320, 44});
  content()->addSubview(cell);
  auto tapped = ui::View::create({0, 100, 320, 44});
  tapped->addGestureRecognizer(ui::TapGestureRecognizer::create());
  auto held = ui::View::create({0, 150, 320, 44});
  held->addGestureRecognizer(ui::LongPressGestureRecognizer::create());
  auto idle = ui::View::create({0, 200, 320, 44});
  auto disabledTap = ui::View::create({0, 250, 320, 44});
  auto recognizer = ui::TapGestureRecognizer::create();
  recognizer->setEnabled(false);
  disabledTap->addGestureRecognizer(recognizer);
  auto table = ui::TableView::create({0, 300, 320, 200});
  // The table is cast so that the braced list has one element type; a list of mixed pointer types
  // cannot be deduced.
  for (auto& view : {tapped, held, idle, disabledTap, std::static_pointer_cast<ui::View>(table)})
    content()->addSubview(view);
  int pressed = 0;
  auto button = addButton("OK", {0, 520, 100, 44}, &pressed);
  auto field = ui::TextField::create({120, 520, 100, 44});
  content()->addSubview(field);

  // Apart from the button and the field, the cases are labels that take their answer from what
  // holds them: a cell or an enabled recogniser makes them react, a plain view or a disabled
  // recogniser does not. A table counts through its cells, so a label placed straight on it does
  // not react.
  struct Case {
    const char* what;
    std::shared_ptr<ui::View> view;
    bool reacts;
  } cases[] = {
      {"a label in a cell", addLabel("row", {10, 0, 100, 44}, cell->contentView()), true},
      {"a label over a tap recogniser", addLabel("tap", {10, 0, 100, 44}, tapped), true},
      {"a label over a long-press recogniser", addLabel("hold", {10, 0, 100, 44}, held), true},
      {"a button", button, true},
      {"a text field", field, true},
      {"a label on a plain view", addLabel("plain", {10, 0, 100, 44}, idle), false},
      {"a label over a disabled recogniser", addLabel("off", {10, 0, 100, 44}, disabledTap), false},
      {"a label on a table outside any cell", addLabel("header", {10, 0, 100, 22}, table), false},
  };
  app.window()->layoutIfNeeded();
  for (const auto& c : cases) EXPECT_EQ(automation::reactsToTouch(*c.view), c.reacts) << c.what;
}

TEST_F(AutomationTest, APictureTapPrefersTheButtonOverAPlainPictureInFront) {
  app.host(screen);
  int pressed = 0;
  auto button = ui::Button::create(ui::Button::Type::Custom, {20, 100, 44, 44});
  button->setImage(ui::Image::named("save_btn"), ui::Control::Normal);
  button->addAction([&pressed](ui::Control&) { ++pressed; }, ui::Control::TouchUpInside);
  content()->addSubview(button);
  // A decoration showing the same picture lies in front of it, taking no touches.
  auto decoration = ui::ImageView::create(ui::Image::named("save_btn"));
  decoration->setFrame({200, 100, 44, 44});
  content()->addSubview(decoration);

  // The tilde marks the rest as a picture's name, which is why the error further down names
  // save_btn without it.
  ASSERT_TRUE(app.tap("~save_btn")) << app.lastError();
  EXPECT_EQ(pressed, 1);
  button->removeFromSuperview();
  // The decoration still shows the picture, so this fails for want of something that takes the
  // touch and not for want of a match.
  EXPECT_FALSE(app.tap("~save_btn"));
  EXPECT_EQ(app.lastError(), "nothing tappable shows the picture save_btn");
}

TEST_F(AutomationTest, HoldPressesLongEnoughForALongPress) {
  app.host(screen);
  auto card = ui::View::create({0, 100, 320, 60});
  content()->addSubview(card);
  std::vector<ui::GestureRecognizer::State> states;
  auto press = ui::LongPressGestureRecognizer::create();
  press->addAction([&states](ui::GestureRecognizer& r) { states.push_back(r.state()); });
  card->addGestureRecognizer(press);
  addLabel("你好", {10, 10, 100, 40}, card);

  ASSERT_TRUE(automation::hold("你好")) << "a label over a long-press recogniser is a target";
  // One hold gives two calls, Began and then Ended. The test does not advance the manual clock
  // itself, so the time a long press needs has to pass inside hold().
  EXPECT_EQ(states, (std::vector{ui::GestureRecognizer::State::Began, ui::GestureRecognizer::State::Ended}));
  EXPECT_EQ(automation::hold("没有").error, "nothing on screen shows \"没有\"");
}

// A chat bubble held down: its text takes no touch and lies over the bubble's picture, which
// takes touches for the bubble.
TEST_F(AutomationTest, ATextThatTakesNoTouchPassesItToWhatLiesBehindNotInFront) {
  app.host(screen);
  auto bubble = ui::View::create({0, 100, 320, 60});
  content()->addSubview(bubble);
  auto background = ui::ImageView::create(bubble->bounds());
  // Gives the finger something to land on inside the bubble; from there the press reaches the
  // recogniser on the bubble, the picture's superview.
  background->setUserInteractionEnabled(true);
  bubble->addSubview(background);
  int presses = 0;
  auto press = ui::LongPressGestureRecognizer::create();
  press->addAction([&presses](ui::GestureRecognizer& r) {
    // The action runs again when the press ends, so counting without this check would give 2 for
    // one hold.
    if (r.state() == ui::GestureRecognizer::State::Began) ++presses;
  });
  bubble->addGestureRecognizer(press);
  auto text = addLabel("请按时服药", {10, 10, 200, 40}, bubble);
  text->setUserInteractionEnabled(false);

  ASSERT_TRUE(automation::hold("请按时服药")) << "the finger lands on the picture behind the text";
  EXPECT_EQ(presses, 1);

  // A view in front of the text still covers it.
  auto cover = ui::ImageView::create({0, 0, 320, 60});
  cover->setUserInteractionEnabled(true);
  // Added last, it lies in front of its siblings, and at 320 by 60 it fills the bubble, leaving no
  // part of the text free. The press count therefore stays at 1.
  bubble->addSubview(cover);
  auto covered = automation::hold("请按时服药");
  EXPECT_FALSE(covered);
  EXPECT_TRUE(covered.error.starts_with("Label is covered")) << covered.error;
  EXPECT_EQ(presses, 1);
}

// An endless pager shows its first page twice: in sight, and as the copy past its last page.
TEST_F(AutomationTest, ATextTapReachesThePageInSightNotItsCopyScrolledAway) {
  app.host(screen);
  auto pager = ui::ScrollView::create({0, 100, 300, 120});
  pager->setPagingEnabled(true);
  // Three pages of 300 make the width of 900; a content height of 0 leaves nothing to scroll
  // vertically.
  pager->setContentSize({900, 0});
  content()->addSubview(pager);
  std::vector<int> taps;
  for (int page : {0, 1, 2}) {
    auto card = ui::View::create({300.0 * page, 0, 300, 120});
    card->setTag(200 + page);
    auto recognizer = ui::TapGestureRecognizer::create();
    // The page is captured by value, since the loop variable is gone by the time a tap comes,
    // while the list is shared by reference.
    recognizer->addAction([&taps, page](ui::GestureRecognizer&) { taps.push_back(page); });
    card->addGestureRecognizer(recognizer);
    addLabel(page == 1 ? "另一页" : "首页", {10, 80, 200, 30}, card);
    pager->addSubview(card);
  }
  pager->setContentOffset({0, 0});

  // The card of page 2 was added last and so comes first front to back, but it starts at x 600,
  // outside the 300 in sight. Choosing by that order alone would miss page 0.
  ASSERT_TRUE(app.tap("首页")) << app.lastError();
  pager->setContentOffset({600, 0});
  ASSERT_TRUE(app.tap("首页")) << app.lastError();
  EXPECT_EQ(taps, (std::vector{0, 2}));

  // Brings page 1 into sight, with one copy of the text to the left of the pager and the other to
  // the right.
  pager->setContentOffset({300, 0});
  EXPECT_FALSE(app.tap("首页")) << "both pages showing it are out of sight";
  EXPECT_TRUE(app.lastError().starts_with("Label is covered")) << app.lastError();
  ASSERT_TRUE(app.tap("另一页")) << app.lastError();
  EXPECT_EQ(taps, (std::vector{0, 2, 1}));
}

// Rows titled "a0", "a1", ...; deletable when `editable`.
struct Rows : ui::TableViewDataSource {
  std::vector<std::string> titles{"a0", "a1", "a2"};
  bool editable = true;
  // Commits are noted here and the titles are left alone, so a row keeps its number after its
  // delete: "a2" is still row 2 when the test swipes it later.
  std::vector<ui::IndexPath> committed;
  int numberOfSections(ui::TableView&) override { return 1; }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(titles.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = table.dequeueReusableCell("row");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "row");
    // Set for reused cells too, as a dequeued one may still show the title of the row it served
    // before.
    cell->textLabel()->setText(titles[path.row]);
    return cell;
  }
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return editable; }
  void commitEditingStyle(ui::TableView&, ui::TableViewCell::EditingStyle, const ui::IndexPath& path) override {
    committed.push_back(path);
  }
};

TEST_F(AutomationTest, SwipeToDeleteShowsTheRowsDeleteButtonOrSaysWhyNot) {
  app.host(screen);
  auto rows = std::make_shared<Rows>();
  auto table = ui::TableView::create({0, 0, 320, 400});
  table->setDataSource(rows);
  content()->addSubview(table);
  addLabel("outside", {0, 450, 100, 30});
  // Loading and laying out come before any lookup by text, because the rows' labels exist once the
  // table has asked its data source for cells.
  table->reloadData();
  app.window()->layoutIfNeeded();

  ASSERT_TRUE(automation::swipeToDelete("a1")) << "the row's label leads to its row";
  EXPECT_EQ(table->rowShowingDeleteConfirmation(), (ui::IndexPath{0, 1}));
  // The swipe just uncovers the button; the data source hears of the delete when this tap confirms
  // it, with section 0 and row 1.
  ASSERT_TRUE(app.tap("删除")) << app.lastError();
  EXPECT_EQ(rows->committed, (std::vector<ui::IndexPath>{{0, 1}}));

  EXPECT_EQ(automation::swipeToDelete("outside").error, "\"outside\" is not in a table row");
  // Asked of the data source through canEditRowAtIndexPath, so flipping the flag takes effect
  // without a reload.
  rows->editable = false;
  EXPECT_EQ(automation::swipeToDelete("a2").error, "the row showing \"a2\" offers no delete");
  EXPECT_FALSE(table->rowShowingDeleteConfirmation());
}

// Rows titled "a0", "a1", ..., each with the same button "赞" (tag 7) and the same picture
// button; `pressed` counts the presses by row.
struct RowsWithButtons : Rows {
  // One counter for each of the three titles. The action indexes it by row without a check, so
  // adding titles means enlarging it as well.
  std::vector<int> pressed = std::vector<int>(3, 0);
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    // Built afresh on each call instead of dequeued: a reused cell would already hold a title and
    // a button, and these would be added on top.
    auto cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "buttons");
    auto title = ui::Label::create({10, 0, 100, 30});
    title->setText(titles[path.row]);
    cell->contentView()->addSubview(title);
    auto button = ui::Button::create(ui::Button::Type::Custom, {200, 0, 60, 30});
    button->setTitle("赞");
    button->setTag(7);
    // Copied out because path is a reference that may be gone when the button is pressed. The
    // action also holds this, so the data source has to live as long as presses can come.
    const int row = path.row;
    button->addAction([this, row](ui::Control&) { ++pressed[row]; }, ui::Control::TouchUpInside);
    cell->contentView()->addSubview(button);
    return cell;
  }
};

TEST_F(AutomationTest, ATapInARowReachesTheButtonOfThatRowOnly) {
  app.host(screen);
  auto rows = std::make_shared<RowsWithButtons>();
  auto table = ui::TableView::create({0, 0, 320, 400});
  table->setDataSource(rows);
  content()->addSubview(table);
  addLabel("outside", {0, 450, 100, 30});
  table->reloadData();
  app.window()->layoutIfNeeded();

  // The part after " in " names a row by a text it shows, and the part before it is looked up
  // inside that row. Here row 1 is found by its title and its own button is pressed, not the same
  // button of another row.
  ASSERT_TRUE(automation::tap("赞 in a1")) << "the row's title names the row";
  EXPECT_EQ(rows->pressed, (std::vector<int>{0, 1, 0}));
  // A number sign looks a view up by its tag. All three rows use tag 7, so without the row the tag
  // would not tell them apart.
  ASSERT_TRUE(automation::tap("#7 in a2")) << "a tag in a row";
  EXPECT_EQ(rows->pressed, (std::vector<int>{0, 1, 1}));
  ASSERT_TRUE(automation::tap("赞")) << "without a row, the frontmost: the row drawn last";
  EXPECT_EQ(rows->pressed, (std::vector<int>{0, 1, 2}));

  EXPECT_EQ(automation::tap("赞 in a9").error, "no table row shows \"a9\"");
  EXPECT_EQ(automation::tap("赞 in outside").error, "no table row shows \"outside\"") << "a label in no row";
  // Here the row is found and the button is not, so the message differs from the two above, where
  // the row itself is missing.
  EXPECT_EQ(automation::tap("踩 in a0").error, "no row showing \"a0\" holds \"踩\"");
  EXPECT_EQ(rows->pressed, (std::vector<int>{0, 1, 2}));
}

// A row's text drawn as a button whose touches are off, as where the text opens nothing.
TEST_F(AutomationTest, AButtonWhoseTouchesAreOffPassesTheTapToItsRow) {
  app.host(screen);
  auto rows = std::make_shared<RowsWithButtons>();
  auto table = ui::TableView::create({0, 0, 320, 400});
  table->setDataSource(rows);
  content()->addSubview(table);
  table->reloadData();
  app.window()->layoutIfNeeded();
  auto button = table->cellForRowAtIndexPath({0, 1})->viewWithTag(7);
  ASSERT_TRUE(button);
  // The button keeps its action and tag and stops taking touches, so the finger falls through to
  // the cell. The result is a selected row 1 and press counts that stay at 0.
  button->setUserInteractionEnabled(false);

  EXPECT_TRUE(automation::reactsToTouch(*button)) << "its row does";
  const auto tapped = automation::tap("赞 in a1");
  ASSERT_TRUE(tapped) << tapped.error;
  EXPECT_EQ(rows->pressed, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (ui::IndexPath{0, 1}));

  int pressed = 0;
  auto loose = addButton("关", {0, 450, 100, 44}, &pressed);
  loose->setUserInteractionEnabled(false);
  EXPECT_FALSE(automation::reactsToTouch(*loose)) << "on a plain view nothing takes the touch";
  EXPECT_FALSE(app.tap("关"));
  EXPECT_EQ(app.lastError(), "nothing tappable shows \"关\"");
  EXPECT_EQ(pressed, 0);
}

TEST_F(AutomationTest, AWholeTextWithInInItIsTappedAsItStands) {
  app.host(screen);
  int pressed = 0;
  // Split at " in ", this would mean "Log" in a row showing "by phone", and no such row exists.
  // The tap works because the whole text is matched first.
  addButton("Log in by phone", {0, 0, 200, 40}, &pressed);
  ASSERT_TRUE(automation::tap("Log in by phone")) << "no row is looked for when the whole text shows";
  EXPECT_EQ(pressed, 1);
}

struct ReturnCounter : ui::TextFieldDelegate {
  int returns = 0;
  bool textFieldShouldReturn(ui::TextField&) override {
    ++returns;
    return false;
  }
};

TEST_F(AutomationTest, TheReturnKeyGoesToTheFocusedInputsDelegate) {
  app.host(screen);
  auto field = ui::TextField::create({20, 100, 200, 44});
  auto delegate = std::make_shared<ReturnCounter>();
  field->setDelegate(delegate);
  content()->addSubview(field);

  EXPECT_EQ(automation::pressReturn().error, "no text input has the focus");
  // Filling the field also leaves it with the focus, which gives pressReturn() its target. Before
  // this the same call fails.
  ASSERT_TRUE(automation::fillField(0, "高血压"));
  ASSERT_TRUE(automation::pressReturn());
  EXPECT_EQ(delegate->returns, 1);
  EXPECT_EQ(field->text(), "高血压") << "the return key types no line break into a field";
}

// A touch on an input is a finger's: a field takes the focus, or its delegate does what it
// does instead and keeps it; what each input asks for is read from its placeholder and keyboard.
TEST_F(AutomationTest, ATouchOnAnInputFocusesItOrDoesWhatItsDelegateDoesInstead) {
  app.host(screen);
  struct Opener : ui::TextFieldDelegate {
    int opened = 0;
    bool textFieldShouldBeginEditing(ui::TextField&) override {
      ++opened;
      return false;
    }
  };
  auto bar = ui::TextField::create({20, 100, 300, 44});
  bar->setPlaceholder("搜索文献");
  auto opener = std::make_shared<Opener>();
  bar->setDelegate(opener);
  content()->addSubview(bar);
  auto phone = ui::TextField::create({20, 160, 300, 44});
  phone->setKeyboardType(ui::KeyboardType::PhonePad);
  phone->setReturnKeyType(ui::ReturnKeyType::Done);
  content()->addSubview(phone);
  auto secret = ui::TextField::create({20, 220, 300, 44});
  secret->setSecureTextEntry(true);
  content()->addSubview(secret);
  auto note = ui::TextView::create({20, 280, 300, 100});
  content()->addSubview(note);

  // The outcome tells whether the input was touched, not whether it took the focus. The delegate
  // refuses editing, so the touch succeeds, the opener counts it and the field stays unfocused.
  ASSERT_TRUE(automation::touchField(0));
  EXPECT_EQ(opener->opened, 1);
  EXPECT_FALSE(bar->isFirstResponder());
  ASSERT_TRUE(automation::touchField(1));
  EXPECT_TRUE(phone->isFirstResponder());
  // Inputs are numbered from 0, so with four of them 3 is the last. The text view counts along
  // with the three text fields.
  EXPECT_EQ(automation::touchField(4).error, "the screen has 4 text inputs, no input 4");

  const auto traits = [](const std::shared_ptr<ui::View>& input) { return automation::inputTraits(*input); };
  EXPECT_EQ(traits(bar).placeholder, "搜索文献");
  EXPECT_EQ(traits(phone).keyboard, ui::KeyboardType::PhonePad);
  EXPECT_EQ(traits(phone).returnKey, ui::ReturnKeyType::Done);
  EXPECT_FALSE(traits(phone).secure);
  EXPECT_TRUE(traits(secret).secure);
  EXPECT_TRUE(traits(note).multiline);
  EXPECT_FALSE(traits(bar).multiline);
}

// A confirmation card laid over the whole stack (on the navigation controller's view) holds
// the one input a finger can reach: the screen's own field under the card is covered.
TEST_F(AutomationTest, ACardOverTheStackBringsTheInputsAFingerReaches) {
  auto navigation = ui::NavigationController::create(screen);
  app.host(navigation);
  auto search = ui::TextField::create({0, 100, 375, 44});
  content()->addSubview(search);
  auto below = ui::TextField::create({20, 500, 200, 44});
  content()->addSubview(below);
  ASSERT_EQ(automation::textInputs().size(), 2u);

  // The card reaches down to y 400: it covers the search field at 100 to 144 and leaves the one at
  // 500 free. It is put on the navigation controller's view so that it lies over the screen's own
  // content.
  auto card = ui::View::create({0, 0, 375, 400});
  card->addGestureRecognizer(ui::TapGestureRecognizer::create());
  auto note = ui::TextField::create({20, 200, 300, 40});
  card->addSubview(note);
  navigation->view()->addSubview(card);
  const auto inputs = automation::textInputs();
  // The size is 2 both before and after, as one field is lost and one gained, so the entries
  // themselves have to be compared.
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0], note) << "the search field under the card is out of reach";
  EXPECT_EQ(inputs[1], below);
  ASSERT_TRUE(automation::fillField(0, "这篇文章值得一看"));
  EXPECT_EQ(note->text(), "这篇文章值得一看");
  EXPECT_EQ(search->text(), "");

  card->removeFromSuperview();
  // The inputs are worked out anew on each call, so the search field is back as soon as nothing
  // covers it.
  EXPECT_EQ(automation::textInputs().front(), search);
}

// A backdrop that closes on a tap, with a card at its centre that keeps its own taps: the
// finger touches the backdrop beside the card, nearest the centre. A view whose centre holds
// only what takes no tap is touched at its centre.
TEST_F(AutomationTest, ATapOnABackdropTouchesItBesideTheCardItHolds) {
  app.host(screen);
  // Makes a recogniser that adds to the given counter through a raw pointer, so the counters have
  // to outlive the views.
  const auto counted = [](int* count) {
    auto recognizer = ui::TapGestureRecognizer::create();
    recognizer->addAction([count](ui::GestureRecognizer&) { ++*count; });
    return recognizer;
  };
  int closed = 0, kept = 0, plain = 0;
  auto backdrop = ui::View::create({0, 0, 375, 600});
  backdrop->addGestureRecognizer(counted(&closed));
  // Spans x 55 to 319 and y 150 to 446, so the backdrop's centre at 187.5, 300 falls inside it. A
  // touch there would go to the card, which is why the tap has to find a spot beside it.
  auto card = ui::View::create({55, 150, 264, 296});
  card->addGestureRecognizer(counted(&kept));
  backdrop->addSubview(card);
  content()->addSubview(backdrop);

  ASSERT_TRUE(automation::tap(backdrop));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(kept, 0) << "the card keeps only its own taps";
  ASSERT_TRUE(automation::tap(card));
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(closed, 1);

  card->removeFromSuperview();
  auto tile = ui::View::create({0, 610, 375, 50});
  tile->addGestureRecognizer(counted(&plain));
  // Covers the tile's centre at 187.5, 25, since it spans x 100 to 275 and y 10 to 40. Having no
  // recogniser of its own, it does not push the touch aside as the card did.
  addLabel("title", {100, 10, 175, 30}, tile);
  content()->addSubview(tile);
  ASSERT_TRUE(automation::tap(tile));
  EXPECT_EQ(plain, 1) << "a label takes no tap: the centre";
}

// Date pickers spin by number among the visible ones, to a day, keeping their time of day.
TEST_F(AutomationTest, DateSpinsTheVisibleDatePickerOfThatNumberToTheDay) {
  app.host(ui::NavigationController::create(screen));
  // Formatter and pickers share one time zone, so 09:30 means the same in both; with different
  // zones the hour would shift and the day might too.
  const base::DateFormatter format("yyyy-MM-dd HH:mm", "zh_CN", "Asia/Shanghai");
  std::vector<std::shared_ptr<ui::DatePicker>> pickers;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    // The frames start at 70, 240 and 410 and are 160 high, so the pickers do not overlap and none
    // covers another.
    auto picker = ui::DatePicker::create({0, 70 + 170.0 * i, 375, 160});
    picker->setDatePickerMode(ui::DatePicker::Mode::Date);
    picker->setTimeZone("Asia/Shanghai");
    picker->setDate(*format.dateFromString("2025-03-14 09:30"));
    picker->addAction([&changes, i](ui::Control&) { ++changes[static_cast<std::size_t>(i)]; },
                      ui::Control::ValueChanged);
    content()->addSubview(picker);
    pickers.push_back(picker);
  }
  // A hidden picker does not count: number 1 is the third.
  pickers[1]->setHidden(true);
  ASSERT_TRUE(automation::spinDatePicker(1, "2027-01-07")) << "";
  EXPECT_EQ(format.stringFromDate(pickers[2]->date()), "2027-01-07 09:30");
  // A spin across year, month and day reports one change, and setDate() in the loop above reported
  // none.
  EXPECT_EQ(changes, (std::vector<int>{0, 0, 1}));
  ASSERT_TRUE(automation::spinDatePicker(0, "2027-01-05"));
  EXPECT_EQ(format.stringFromDate(pickers[0]->date()), "2027-01-05 09:30");

  // These cover a number past the end, a negative one, a month that does not exist and a day in
  // another notation. They are refused with an error text and without moving a picker.
  const std::pair<int, std::string> refused[] = {{2, "2027-01-05"}, {-1, "2027-01-05"}, {0, "2027-13-01"},
                                                 {0, "5 Jan 2027"}, {0, ""}};
  for (const auto& [index, day] : refused) {
    SCOPED_TRACE(day);
    const auto outcome = automation::spinDatePicker(index, day);
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(outcome.error.empty());
  }
  EXPECT_EQ(automation::spinDatePicker(2, "2027-01-05").error, "the screen shows 2 date pickers, no date picker 2");
  // The first 1 comes from the accepted spin of picker 0; the refused ones added nothing.
  EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
}

struct PickerRows : ui::PickerViewDataSource, ui::PickerViewDelegate {
  std::vector<std::string> titles;
  std::vector<int> selected;
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(ui::PickerView&, int) override { return static_cast<int>(titles.size()); }
  std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override {
    return titles[static_cast<std::size_t>(row)];
  }
  void didSelectRow(ui::PickerView&, int row, int component) override {
    // Both columns have the same titles, and this list follows the first. A move in the second
    // would go unrecorded here, so the test reads that column's row from the picker.
    if (component == 0) selected.push_back(row);
  }
};

// Picker views spin their first column to the row of that title; the delegate hears it.
TEST_F(AutomationTest, PickSpinsTheFirstColumnToTheRowOfThatTitle) {
  app.host(ui::NavigationController::create(screen));
  auto hiddenRows = std::make_shared<PickerRows>();
  hiddenRows->titles = {"上午", "下午"};
  auto rows = std::make_shared<PickerRows>();
  rows->titles = {"8", "9", "10", "11"};
  auto hidden = ui::PickerView::create({0, 70, 375, 216});
  // Weak pointers are handed over, so the test's own shared pointers keep the data sources alive
  // while the pickers ask them.
  hidden->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(hiddenRows));
  hidden->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(hiddenRows));
  hidden->setHidden(true);
  content()->addSubview(hidden);
  auto shown = ui::PickerView::create({0, 300, 375, 216});
  shown->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(rows));
  shown->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(rows));
  content()->addSubview(shown);

  ASSERT_TRUE(automation::spinPickerView(0, "10"));
  // The title is matched as text against 8, 9, 10, 11, and its place there, 2, becomes the
  // selected row.
  EXPECT_EQ(shown->selectedRowInComponent(0), 2);
  EXPECT_EQ(rows->selected, std::vector<int>{2});
  EXPECT_EQ(shown->selectedRowInComponent(1), 0);

  auto unknown = automation::spinPickerView(0, "12");
  EXPECT_FALSE(unknown);
  EXPECT_EQ(unknown.error, "picker view 0 has no row \"12\"");
  // The hidden picker has this very row, but it is not numbered, so number 1 is out of range.
  EXPECT_EQ(automation::spinPickerView(1, "上午").error, "the screen shows 1 picker views, no picker view 1");
  EXPECT_EQ(rows->selected, std::vector<int>{2});
  EXPECT_TRUE(hiddenRows->selected.empty());
}

struct LinkWatcher : ui::WebViewDelegate {
  std::vector<std::pair<std::string, NavigationType>> asked;
  bool shouldStartLoadWithRequest(ui::WebView&, const ui::WebRequest& request, NavigationType type) override {
    asked.emplace_back(request.url, type);
    // Refuses link clicks and lets other loads through. The page itself can therefore load, and a
    // tapped link is recorded without the page being left.
    return type != NavigationType::LinkClicked;
  }
};

TEST_F(AutomationTest, LinkTapsTheLinkShowingTheTextThroughTheWebViewsDelegate) {
  app.host(screen);
  auto web = ui::WebView::create({0, 0, 320, 400});
  auto watcher = std::make_shared<LinkWatcher>();
  web->setDelegate(watcher);
  content()->addSubview(web);
  // The first link is relative and its text is split by a bold tag. It resolves against the folder
  // of the base page, /jobs/, and the escaped ampersand is read as a plain one.
  web->loadHTMLString("<a href='a.html?id=1&amp;enter'><b>示例</b>医院</a><a href='/b'>别处</a>",
                      "http://127.0.0.1:9/jobs/job-1.html");
  // Runs what the load has queued on the main run loop, so that the page stands before a link is
  // looked up.
  base::RunLoop::main().runPending();
  ASSERT_TRUE(automation::link("示例医院")) << "nested tags read as shown";
  // The first request is the page's own load and the second the link, so the link is read at index
  // 1.
  ASSERT_EQ(watcher->asked.size(), 2u);
  EXPECT_EQ(watcher->asked[1].first, "http://127.0.0.1:9/jobs/a.html?id=1&enter");
  EXPECT_EQ(watcher->asked[1].second, ui::WebViewDelegate::NavigationType::LinkClicked);
  EXPECT_EQ(web->request()->url, "http://127.0.0.1:9/jobs/job-1.html") << "the delegate refused the load";

  const auto missing = automation::link("不存在");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error, "no link showing 不存在 on screen");
  web->setHidden(true);
  EXPECT_FALSE(automation::link("别处")) << "a hidden page has no links to tap";
  EXPECT_EQ(watcher->asked.size(), 2u);
}

}  // namespace

// Scrolling drags the frontmost vertical scroll view as a finger would: its delegate hears
// the drag, the content stops at its edges, and a view that does not scroll is passed over.
TEST_F(AutomationTest, ScrollDragsTheFrontmostVerticalListWithinItsEdges) {
  struct Heard : ui::ScrollViewDelegate {
    int began = 0;
    int ended = 0;
    void scrollViewWillBeginDragging(ui::ScrollView&) override { ++began; }
    void scrollViewDidEndDragging(ui::ScrollView&, bool) override { ++ended; }
  };
  // The screen is not hosted yet at this point, so there is no scroll view to find.
  EXPECT_FALSE(automation::scroll(100)) << "nothing to scroll";
  auto list = ui::ScrollView::create({0, 0, 320, 400});
  list->setContentSize({320, 1000});
  auto heard = std::make_shared<Heard>();
  list->setDelegate(heard);
  content()->addSubview(list);
  // Added after the list and so in front of it, but its content is just as large as its frame,
  // which leaves no way to scroll. The drag has to go to the list behind.
  auto fixed = ui::ScrollView::create({0, 0, 320, 100});
  fixed->setContentSize({320, 100});
  content()->addSubview(fixed);
  app.host(screen);

  ASSERT_TRUE(automation::scroll(200));
  EXPECT_EQ(list->contentOffset().y, 200) << "the list behind the one that cannot scroll";
  EXPECT_EQ(fixed->contentOffset().y, 0);
  EXPECT_EQ(heard->began, 1);
  EXPECT_EQ(heard->ended, 1);
  // A negative amount drags back towards the top: 200 - 50 = 150.
  ASSERT_TRUE(automation::scroll(-50));
  EXPECT_EQ(list->contentOffset().y, 150);
  // The furthest offset is 1000 - 400 = 600. Asking for more still succeeds and stops there.
  ASSERT_TRUE(automation::scroll(5000));
  EXPECT_EQ(list->contentOffset().y, 600) << "stops at the bottom edge";
  ASSERT_TRUE(automation::scroll(-5000));
  EXPECT_EQ(list->contentOffset().y, 0) << "and at the top";
  list->setScrollEnabled(false);
  EXPECT_FALSE(automation::scroll(10));
}

TEST_F(AutomationTest, ScrollToATextGoesDownThenBackUpUntilItShows) {
  // A list of 40 rows of which only those in view exist, as a table builds them.
  auto list = ui::ScrollView::create({0, 0, 320, 400});
  list->setContentSize({320, 40 * 50});
  content()->addSubview(list);
  app.host(screen);
  auto place = [&] {
    // The cast limits the removal to labels, so any other subview the list may have stays in
    // place.
    for (const auto& row : list->subviews())
      if (std::dynamic_pointer_cast<ui::Label>(row)) row->removeFromSuperview();
    const double top = list->contentOffset().y;
    // Builds the rows that touch the visible 400. At an offset of 120 that is row 2, which starts
    // at 100, up to row 10 at 500; row 11 at 550 is past 520.
    for (int i = static_cast<int>(top / 50); i < 40 && i * 50 < top + 400; ++i) {
      auto row = ui::Label::create({0, i * 50.0, 320, 50});
      row->setText("第" + std::to_string(i) + "行");
      list->addSubview(row);
    }
  };
  struct Follow : ui::ScrollViewDelegate {
    // Has to be set before the list reports a scroll, because calling an empty std::function
    // throws.
    std::function<void()> moved;
    void scrollViewDidScroll(ui::ScrollView&) override { moved(); }
  };
  auto follow = std::make_shared<Follow>();
  follow->moved = place;
  list->setDelegate(follow);
  // Nothing has scrolled yet, so the delegate has not run; without this call the list would start
  // with no rows.
  place();

  // Row 30 starts at 1500 and is built once the offset passes 1100, so a single look at the screen
  // cannot find it. The search has to scroll and look again as rows come into being.
  ASSERT_TRUE(automation::scroll(std::string("第30行")));
  EXPECT_TRUE(app.shows("第30行"));
  EXPECT_GT(list->contentOffset().y, 1000);
  ASSERT_TRUE(automation::scroll(std::string("第2行"))) << "past the end it goes back up";
  EXPECT_TRUE(app.shows("第2行"));
  const auto where = automation::scroll(std::string("第99行"));
  EXPECT_FALSE(where);
  EXPECT_EQ(where.error, "nothing in the list shows \"第99行\"");
}

// The console's waits on the real clock: what a script sees must not depend on how fast the
// machine answers.
struct AutomationWaitTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::AppHarness app;
  // Set by a block on the main run loop and read by the test that runs that loop, so the reply
  // thread does not touch it directly.
  bool answered = false;

  // A reply that takes `seconds` of real time to come, as on a loaded machine.
  std::thread slowReply(double seconds, base::activity::Kind kind = base::activity::Kind::Reply) {
    // Begun on the calling thread, before the reply's thread starts. A wait() or settle() right
    // after this then finds the activity standing; begun inside the thread, it might come too
    // late.
    auto token = base::activity::begin(kind);
    return std::thread([this, token, seconds]() mutable {
      std::this_thread::sleep_for(base::seconds(seconds));
      // The token travels into the posted block and is released after the flag is set, so the
      // activity does not end before the answer can be seen. Both lambdas are mutable because
      // moving or resetting a captured token changes it.
      base::RunLoop::main().post([this, token = std::move(token)]() mutable {
        answered = true;
        token.reset();
      });
    });
  }
};

TEST_F(AutomationWaitTest, AWaitStartsOnceTheRepliesAlreadyAskedForHaveCome) {
  // Read before the reply's time starts running: on a loaded machine the reply's thread may
  // sleep a while before this test goes on, and a clock read after that would count less.
  const auto before = base::SteadyClock::now();
  auto reply = slowReply(0.4);
  EXPECT_TRUE(automation::wait(0.05));
  EXPECT_TRUE(answered) << "a wait shorter than the reply still sees it";
  // The reply takes 0.4 and the wait 0.05 after it, 0.45 together. Had the two run side by side,
  // 0.4 would have been enough.
  EXPECT_GE(base::SteadyClock::now() - before, base::seconds(0.45)) << "the wait's own time follows the reply";
  // A std::thread destroyed while still joinable ends the program, so the threads are joined
  // before they go out of scope.
  reply.join();
}

TEST_F(AutomationWaitTest, SettlingWaitsForEveryReplyButGivesADownloadOnlyItsMoment) {
  auto reply = slowReply(0.4);
  EXPECT_TRUE(automation::settle(0.05));
  EXPECT_TRUE(answered) << "settling past its moment still waits for a reply";
  reply.join();

  answered = false;
  // The transfer takes 3 seconds and settle() is given 0.1, so the limit of 2 below tells leaving
  // early from waiting it out, with room for a slow machine.
  auto download = slowReply(3, base::activity::Kind::Transfer);
  const auto before = base::SteadyClock::now();
  EXPECT_TRUE(automation::settle(0.1));
  EXPECT_FALSE(answered);
  EXPECT_LT(base::SteadyClock::now() - before, base::seconds(2)) << "a file streaming in may outlast the command";
  EXPECT_TRUE(base::activity::any(base::activity::Kind::Transfer));
  EXPECT_FALSE(base::activity::any(base::activity::Kind::Reply));
  // Once the thread has been joined its block is surely posted, and runPending() can then deliver
  // it. In the other order the block might not be there yet.
  download.join();
  base::RunLoop::main().runPending();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(base::activity::any());
}

// A script's time: its clock moves only in settle() and wait(), after the replies have come,
// so a swing of two seconds stands where the script says however late a reply was.
struct AutomationScriptTimeTest : AutomationWaitTest {
  // Belongs to the derived fixture, so it is built after the sandbox and harness of the base and
  // removed before them.
  testing_support::ManualClockScope clock;
  // Script time is switched on for the whole automation layer and not for one object, so the
  // destructor has to switch it off again for the tests that follow.
  AutomationScriptTimeTest() { automation::setScriptTime(true); }
  ~AutomationScriptTimeTest() override { automation::setScriptTime(false); }
};

TEST_F(AutomationScriptTimeTest, WhatTheClockDrivesDoesNotFollowTheRepliesRealDelay) {
  // The same script with replies coming at once and coming late: every swing, every timer
  // and the clock itself stand alike at each step.
  struct Seen {
    int swings;
    double clockSeconds;
    // Lets two whole vectors of snapshots be compared with one check.
    bool operator==(const Seen&) const = default;
  };
  auto run = [&](double replySeconds) {
    int swings = 0;
    auto swing = base::RunLoop::main().scheduleTimer(base::seconds(2), true, [&] { ++swings; });
    // Times are taken from this start, because the clock has already moved on when the second run
    // begins.
    const auto start = base::Clock::current().now();
    std::vector<Seen> seen;
    auto look = [&] { seen.push_back({swings, base::toSeconds(base::Clock::current().now() - start)}); };
    auto reply = slowReply(replySeconds);
    EXPECT_TRUE(automation::settle());
    EXPECT_TRUE(answered);
    look();
    EXPECT_TRUE(automation::wait(1.5));
    look();
    answered = false;
    auto second = slowReply(replySeconds);
    EXPECT_TRUE(automation::wait(1));
    EXPECT_TRUE(answered) << "the wait began once the reply had come";
    look();
    reply.join();
    second.join();
    // The timer repeats and holds a reference to the local count, so it has to be stopped before
    // this function returns.
    swing->invalidate();
    answered = false;
    return seen;
  };
  const auto quick = run(0);
  // The delay differs by half a second of real time and nothing else, so any difference between
  // the two lists would come from real time leaking into the script's clock.
  const auto late = run(0.5);
  EXPECT_EQ(quick, late);
  ASSERT_EQ(quick.size(), 3u);
  EXPECT_EQ(quick[0].clockSeconds, 0) << "nothing busy: settling moves no time";
  EXPECT_DOUBLE_EQ(quick[1].clockSeconds, 1.5);
  EXPECT_DOUBLE_EQ(quick[2].clockSeconds, 2.5);
  // The timer is due at 2 seconds. The clock reads 1.5 at the second look and 2.5 at the third, so
  // it has fired once by then.
  EXPECT_EQ(quick[2].swings, 1);
}

TEST_F(AutomationScriptTimeTest, SettlingRunsTheClockUntilAnAnimationHasEnded) {
  auto box = ui::View::create({0, 0, 10, 10});
  bool ended = false;
  ui::View::animate(0.3, [&] { box->setFrame({100, 0, 10, 10}); }, [&](bool) { ended = true; });
  const auto start = base::Clock::current().now();
  // The test does not move the clock itself, so the animation can end just because settle() does.
  EXPECT_TRUE(automation::settle());
  EXPECT_TRUE(ended);
  const double moved = base::toSeconds(base::Clock::current().now() - start);
  EXPECT_GE(moved, 0.3);
  // The end may be overshot, but by less than two steps, so settle() stops soon after the
  // animation and does not run on for a fixed time.
  EXPECT_LT(moved, 0.3 + 2 * automation::kScriptTimeStep) << "no more time than the animation took";
}
