/*
 * Checks a custom tab bar and the parts around it: badge sizes and places, tab selection with its
 * delegate calls, the layout of a tab button, and navigation bar buttons. The badge tests give a
 * badge its value and compare the resulting frame with measured text or with a picture's size plus
 * a margin. The bar tests build four tabs through fourTabBar and read the (from, to) pairs
 * gathered by Touches. Screen size and user defaults are shared state, so they are written before
 * the view that reads them is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "BaseScreensFixture.h"
#include "Shell/IWTabBarDelegate.h"
#include "Shell/ZVTabBar.h"
#include "Shell/ZVTabBarButton.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/NSStringExtension.h"
#include "Tool/UIBarButtonItemZV.h"
#include "base/UserDefaults.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

namespace basescreens_test {
namespace {

// Keeps the (from, to) pairs in the order of the calls, so a test can compare the whole history,
// including the call made while the bar is still being filled.
struct Touches : IWTabBarDelegate {
  std::vector<std::pair<int, int>> seen;
  void tabBar(ZVTabBar&, int from, int to) override { seen.emplace_back(from, to); }
};

// The delegate goes in before the buttons because filling the bar already reports a selection; set
// afterwards, it would miss that first pair.
std::shared_ptr<ZVTabBar> fourTabBar(const std::shared_ptr<Touches>& delegate = nullptr) {
  auto bar = ZVTabBar::create({0, 0, 375, 49});
  if (delegate) bar->setDelegate(delegate);
  for (const char* title : {"服务", "消息", "名片夹", "我的"}) bar->addTabBarButton(ui::TabBarItem::create(title));
  return bar;
}

// Measures text within the screen's width and a height of 999, so the badge tests check only the
// padding added to the text and not the font's own metrics.
ui::Size measured(const std::string& text, int font) {
  return NSStringExtension::heightForString(text, {ui::Screen::main().bounds().size.width, 999},
                                            ui::Font::systemFont(font))
      .size;
}

using TabBarTest = BaseScreensTest;

TEST_F(TabBarTest, BadgeSizeFollowsTheTextAndTheFont) {
  const auto dot = ui::Image::named("no_badge_btn")->size();
  const auto count = ui::Image::named("main_badge_btn")->size();
  // A picture without a size would reduce the empty badge's expected frame to the bare margin of
  // 3, so the test stops here instead.
  ASSERT_GT(dot.width, 0);
  struct Case {
    int font;
    std::string value;
    double extraWidth, extraHeight, radius;
  };
  // Padding depends on both font and length. At font 11, "7" adds 11 by 4 with radius 9, while
  // "12" adds 11 by 2 with radius 8; at font 10 the height padding and radius stay at 3 and 8.
  const Case cases[] = {
      {11, "7", 11, 4, 9}, {11, "12", 11, 2, 8}, {11, "99+", 12, 4, 9},
      {10, "7", 9, 3, 8},  {10, "12", 10, 3, 8}, {10, "99+", 10, 3, 8},
  };
  for (const auto& c : cases) {
    auto badge = BadgeValueButton::create();
    badge->setFont(c.font);
    badge->setBadgeValue(c.value);
    const auto text = measured(c.value, c.font);
    EXPECT_FALSE(badge->isHidden()) << c.value;
    EXPECT_EQ(badge->currentTitle(), c.value);
    EXPECT_DOUBLE_EQ(badge->frame().size.width, text.width + c.extraWidth) << c.font << " " << c.value;
    EXPECT_DOUBLE_EQ(badge->frame().size.height, text.height + c.extraHeight) << c.font << " " << c.value;
    EXPECT_DOUBLE_EQ(badge->cornerRadius(), c.radius) << c.font << " " << c.value;
    EXPECT_TRUE(badge->clipsToBounds());
    EXPECT_EQ(badge->currentBackgroundImage()->name(), "main_badge_btn");
  }

  // An empty string is a value of its own: the badge shows as a plain dot, sized from the dot
  // picture plus 3 each way.
  auto empty = BadgeValueButton::create();
  empty->setBadgeValue(std::string());
  EXPECT_FALSE(empty->isHidden());
  EXPECT_EQ(empty->currentBackgroundImage()->name(), "no_badge_btn");
  EXPECT_DOUBLE_EQ(empty->frame().size.width, dot.width + 3);
  EXPECT_DOUBLE_EQ(empty->frame().size.height, dot.height + 3);

  // Four characters no longer size the badge by its text; without a font set, it takes the size of
  // the count picture plus 3.
  auto many = BadgeValueButton::create();
  many->setBadgeValue("1234");
  EXPECT_DOUBLE_EQ(many->frame().size.width, count.width + 3);
  EXPECT_DOUBLE_EQ(many->frame().size.height, count.height + 3);

  // No value at all hides the badge, unlike the empty string above, which shows the dot.
  many->setBadgeValue(std::nullopt);
  EXPECT_TRUE(many->isHidden());
}

TEST_F(TabBarTest, SmallFontBadgeHidesTheDotAndKeepsItsSizeForLongCounts) {
  auto badge = BadgeValueButton::create();
  EXPECT_TRUE(badge->isHidden());
  EXPECT_FALSE(badge->isUserInteractionEnabled());
  // Font 10 changes two rules checked above: the empty string hides the badge, and a long count
  // keeps the size already there.
  badge->setFont(10);
  badge->setBadgeValue(std::string());
  EXPECT_TRUE(badge->isHidden());
  // "5" comes first to give the badge a size; "1234" then changes only the title, and the frame
  // must equal the one saved in between.
  badge->setBadgeValue("5");
  const auto size = badge->frame().size;
  badge->setBadgeValue("1234");
  EXPECT_FALSE(badge->isHidden());
  EXPECT_EQ(badge->currentTitle(), "1234");
  EXPECT_EQ(badge->frame().size, size);
}

TEST_F(TabBarTest, BadgePinnedToViews) {
  auto view = ui::View::create({0, 0, 100, 40});
  struct Case {
    int type;
    std::optional<std::string> value;
    bool moves;
    double x, y;
  };
  // Type 6 places dot and count alike at (33, 7). Types 5 and 4 move only a count; with an empty
  // value the frame stays as created.
  const Case cases[] = {
      {6, std::string(), true, 33, 7},
      {6, "3", true, 33, 7},
      {5, "3", true, 0, 1},  // x from the badge's width below
      {4, "3", true, 0, 1},
      {5, std::string(), false, 0, 0},
      {4, std::string(), false, 0, 0},
  };
  for (const auto& c : cases) {
    // Starting at -9 tells an unmoved badge from one placed at 0.
    auto badge = BadgeValueButton::create({-9, -9, 0, 0});
    badge->setBadgeValue(c.value);
    badge->badgeValueWithView(view, c.type);
    EXPECT_EQ(badge->superview(), view);
    const double width = badge->frame().size.width;
    double x = c.x;
    // Right edges end 2 points before the view's edge for type 5 and before its middle for type 4:
    // a badge 20 wide would land at 78 or at 28 in this view of width 100.
    if (c.type == 5) x = 100 - width - 2;
    if (c.type == 4) x = 50 - width - 2;
    if (!c.moves) x = -9;
    EXPECT_DOUBLE_EQ(badge->frame().origin.x, x) << c.type;
    EXPECT_DOUBLE_EQ(badge->frame().origin.y, c.moves ? c.y : -9) << c.type;
  }
}

TEST_F(TabBarTest, BadgePinnedToATabButtonOfTheShell) {
  // Four tabs on a screen 320 wide give 80 points each, the 80 in the sums below, although the bar
  // is created 375 wide.
  ui::Screen::main().setSize({320, 568});
  auto shell = ui::TabBarController::create();
  std::vector<std::shared_ptr<ui::ViewController>> tabs;
  for (int i = 0; i < 4; ++i) tabs.push_back(ui::ViewController::create());
  shell->setViewControllers(tabs);
  auto bar = fourTabBar();
  // The badge is handed only a view controller and an index, so the bar has to sit in the shell's
  // tab bar for its buttons to be reached.
  shell->tabBar()->addSubview(bar);

  auto count = BadgeValueButton::create();
  count->setBadgeValue("3");
  count->badgeValueWithViewController(*tabs[1], 1);
  EXPECT_EQ(count->superview(), bar->tabBarButtons()[1]);
  // A count sits at 0.55 of the tab's width, 44 points, and 1 down; the dot further below sits at
  // 0.6, 48 points, and 5 down.
  EXPECT_DOUBLE_EQ(count->frame().origin.x, 80 * 0.55);
  EXPECT_DOUBLE_EQ(count->frame().origin.y, 1);

  auto dot = BadgeValueButton::create();
  dot->setBadgeValue(std::string());
  dot->badgeValueWithViewController(*tabs[3], 3);
  EXPECT_EQ(dot->superview(), bar->tabBarButtons()[3]);
  EXPECT_DOUBLE_EQ(dot->frame().origin.x, 80 * 0.6);
  EXPECT_DOUBLE_EQ(dot->frame().origin.y, 5);

  // Tab 0 with type 4 leaves the badge without a superview.
  auto other = BadgeValueButton::create();
  other->setBadgeValue("1");
  other->badgeValueWithViewController(*tabs[0], 4);
  EXPECT_FALSE(other->superview());
}

TEST_F(TabBarTest, InitialTabFollowsTheRegistrationFlag) {
  struct Case {
    std::optional<std::string> registered;
    int selected;
  };
  // Only the exact text "register" starts on the last tab; no value, another text and an empty one
  // start on tab 0.
  const Case cases[] = {{std::nullopt, 0}, {"register", 3}, {"abc", 0}, {"", 0}};
  for (const auto& c : cases) {
    // The defaults outlast each round, so every case writes or removes the key before its bar is
    // built.
    auto& defaults = base::UserDefaults::standard();
    if (c.registered)
      defaults.setObject(*c.registered, "register");
    else
      defaults.removeObjectForKey("register");
    auto touches = std::make_shared<Touches>();
    auto bar = fourTabBar(touches);
    ASSERT_TRUE(bar->currentSelectedBtn()) << c.registered.value_or("<none>");
    EXPECT_EQ(bar->currentSelectedBtn()->tag(), c.selected) << c.registered.value_or("<none>");
    // Four buttons are added but one call is reported: with "register" it is {0, 3}, with no {0,
    // 0} before it.
    EXPECT_EQ(touches->seen, (std::vector<std::pair<int, int>>{{0, c.selected}}));
    // Building the bar uses the flag up, even "abc", which chose no tab.
    if (c.registered && !c.registered->empty()) {
      EXPECT_FALSE(defaults.stringForKey("register"));
    }
  }
}

TEST_F(TabBarTest, TouchDownSelectsAndTellsTheDelegateEvenForTheSelectedTab) {
  auto touches = std::make_shared<Touches>();
  auto bar = fourTabBar(touches);
  // The harness finds tabs by their titles in a hosted window, so the bar is added to one and laid
  // out before the taps.
  auto window = harness.host(ui::ViewController::create());
  window->addSubview(bar);
  bar->setFrame({0, 618, 375, 49});
  window->layoutIfNeeded();

  const auto& buttons = bar->tabBarButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->tag(), static_cast<int>(i));
    // 375 points over four tabs is 93.75 each, so the third button starts at 187.5.
    EXPECT_EQ(buttons[i]->frame(), (ui::Rect{93.75 * static_cast<double>(i), 0, 93.75, 49}));
    // One separator between neighbours, none before the first.
    const auto separators = std::ranges::count_if(buttons[i]->subviews(), [](const auto& view) {
      return view->frame() == ui::Rect{0, 9, 1, 28};
    });
    EXPECT_EQ(separators, i == 0 ? 0 : 1) << i;
  }
  ASSERT_TRUE(harness.tap("名片夹")) << harness.lastError();
  ASSERT_TRUE(harness.tap("名片夹")) << harness.lastError();
  // {0, 0} comes from filling the bar, {0, 2} from the first tap and {2, 2} from tapping the tab
  // that is already selected.
  EXPECT_EQ(touches->seen, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {2, 2}}));
  EXPECT_TRUE(buttons[2]->isSelected());
  EXPECT_FALSE(buttons[0]->isSelected());
  EXPECT_EQ(buttons[2]->titleLabel()->textColor(), ui::Color::rgba(0x0d / 255.0, 0xc4 / 255.0, 0xcd / 255.0, 1));
  EXPECT_EQ(buttons[0]->titleLabel()->textColor(), ui::Color::rgba(0x90 / 255.0, 0x90 / 255.0, 0x93 / 255.0, 1));
}

TEST_F(TabBarTest, TabButtonPutsThePictureAboveTheTitleAndNeverHighlights) {
  auto button = ZVTabBarButton::create({0, 0, 80, 50});
  auto picture = ui::Image::named("no_badge_btn");
  button->setItem(ui::TabBarItem::create("消息", picture, ui::Image::named("main_badge_btn")));
  button->layoutIfNeeded();
  // The picture covers y 3 to 33 and the title 30 to 50, so the two frames overlap by 3 points.
  EXPECT_EQ(button->imageView()->frame(), (ui::Rect{0, 3, 80, 30}));
  EXPECT_EQ(button->titleLabel()->frame(), (ui::Rect{0, 30, 80, 20}));
  EXPECT_DOUBLE_EQ(button->titleLabel()->font().pointSize, 10);
  EXPECT_EQ(button->currentImage(), picture);
  // The button refuses the highlighted state, while the selected state below still swaps the
  // picture.
  button->setHighlighted(true);
  EXPECT_FALSE(button->isHighlighted());
  button->setSelected(true);
  EXPECT_EQ(button->currentImage()->name(), "main_badge_btn");
  EXPECT_EQ(button->currentTitle(), "消息");
}

struct Target {
  int touches = 0;
  void touched() { ++touches; }
};

TEST_F(TabBarTest, BarButtonsFromPicturesAndTexts) {
  auto target = std::make_shared<Target>();
  auto picture =
      UIBarButtonItemZV::itemWithNorImage("back_arrow_normal", "back_arrow_selected", target, &Target::touched);
  auto button = std::dynamic_pointer_cast<ui::Button>(picture->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->frame().size, ui::Image::named("back_arrow_normal")->size());
  EXPECT_EQ(button->backgroundImageForState(ui::Control::Highlighted)->name(), "back_arrow_selected");
  // The action is sent straight to the control, so this check needs no window or touch.
  button->sendActionsForControlEvents(ui::Control::TouchUpInside);
  EXPECT_EQ(target->touches, 1);

  const auto red = ui::Color::rgba(1, 0, 0, 1);
  const auto white = ui::Color::whiteColor();
  struct Case {
    int direction;
    ui::Control::HorizontalAlignment alignment;
  };
  for (auto c : {Case{0, ui::Control::HorizontalAlignment::Left}, Case{1, ui::Control::HorizontalAlignment::Right},
                 Case{2, ui::Control::HorizontalAlignment::Center}}) {
    auto item = UIBarButtonItemZV::itemWithDrection(c.direction, "编辑", "完成", white, red, target, &Target::touched);
    auto text = std::dynamic_pointer_cast<ui::Button>(item->customView());
    EXPECT_EQ(text->contentHorizontalAlignment(), c.alignment) << c.direction;
    EXPECT_EQ(text->frame(), (ui::Rect{0, 0, 72, 44}));
    EXPECT_DOUBLE_EQ(text->titleLabel()->font().pointSize, 16);
    text->setSelected(true);
    // A selected button shows the first text but the second colour, so texts and colours do not
    // follow the same order in the arguments.
    EXPECT_EQ(text->currentTitle(), "编辑");
    EXPECT_EQ(text->currentTitleColor(), red);
  }
}

TEST_F(TabBarTest, SignInDotFollowsTheUserDefaultOnly) {
  auto target = std::make_shared<Target>();
  // Builds a fresh item per call and picks the badges out of the button's subviews by type, so
  // other subviews do not count.
  auto badges = [&](bool withNew) {
    auto item = UIBarButtonItemZV::itemWithNorImage("back_arrow_normal", "back_arrow_selected", target,
                                                    &Target::touched, withNew);
    std::vector<std::shared_ptr<BadgeValueButton>> found;
    for (const auto& subview : item->customView()->subviews())
      if (auto badge = std::dynamic_pointer_cast<BadgeValueButton>(subview)) found.push_back(badge);
    return found;
  };
  // The argument alone brings no dot; below, the stored "signIn" flag brings one although the
  // argument is false.
  EXPECT_TRUE(badges(true).empty());
  base::UserDefaults::standard().setBool(true, "signIn");
  auto dots = badges(false);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0]->badgeValue(), std::string());
  EXPECT_FALSE(dots[0]->isHidden());
  EXPECT_EQ(dots[0]->frame().origin, (ui::Point{20, 0}));
}

}  // namespace
}  // namespace basescreens_test
