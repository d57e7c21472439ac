/*
 * Checks how a badge button chooses its picture, size and visibility from its value and font, and
 * where it places itself when pinned to a view or to a tab's button. Expected sizes are not fixed
 * numbers: they are worked out from the measured text or the picture plus a margin, so they follow
 * the fonts and images in use. A small stand-alone bar of four buttons takes the place of the
 * app's own, which keeps the pinning tests free of the whole shell.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BaseScreensFixture.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/NSStringExtension.h"
#include "Tool/TabButtonHost.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

namespace basescreens_test {
namespace {

// Measures within the screen's width and a height of 999, which leaves these short texts
// unconstrained. The badge's expected frame is this size plus the margins in the table.
ui::Size measured(const std::string& text, int font) {
  return NSStringExtension::heightForString(text, {ui::Screen::main().bounds().size.width, 999},
                                            ui::Font::systemFont(font))
      .size;
}

// A tab bar of four buttons, tagged by their tab, as the tab shell lays over its own bar.
struct FourButtons : ui::View, TabButtonHost {
  std::vector<std::shared_ptr<ui::View>> buttons;
  static std::shared_ptr<FourButtons> create() {
    auto bar = std::make_shared<FourButtons>();
    for (int i = 0; i < 4; ++i) {
      // The buttons start at 0, 80, 160 and 240 and so fill a width of 320, the screen size the
      // shell test sets.
      auto button = ui::View::create({80.0 * i, 0, 80, 49});
      button->setTag(i);
      bar->addSubview(button);
      bar->buttons.push_back(button);
    }
    return bar;
  }
  // Any index outside 0 to 3 gives null, so a badge asked for a tab that does not exist finds no
  // button.
  std::shared_ptr<ui::View> tabButtonAt(int index) const override {
    return index >= 0 && index < static_cast<int>(buttons.size()) ? buttons[index] : nullptr;
  }
};

using BadgeValueButtonTest = BaseScreensTest;

TEST_F(BadgeValueButtonTest, BadgeSizeFollowsTheTextAndTheFont) {
  const auto dot = ui::Image::named("no_badge_btn")->size();
  const auto count = ui::Image::named("main_badge_btn")->size();
  // If the picture were missing, its size would be zero and the dot's size check below would say
  // nothing about the picture.
  ASSERT_GT(dot.width, 0);
  struct Case {
    int font;
    std::string value;
    // Added to the measured text. At font 11, "99+" becomes 12 wider and 4 higher than its text,
    // with a corner radius of 9.
    double extraWidth, extraHeight, radius;
  };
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

  auto empty = BadgeValueButton::create();
  // An empty value is a value: it shows the dot, sized 3 over its picture in both directions,
  // whereas std::nullopt hides the badge.
  empty->setBadgeValue(std::string());
  EXPECT_FALSE(empty->isHidden());
  EXPECT_EQ(empty->currentBackgroundImage()->name(), "no_badge_btn");
  EXPECT_DOUBLE_EQ(empty->frame().size.width, dot.width + 3);
  EXPECT_DOUBLE_EQ(empty->frame().size.height, dot.height + 3);

  auto many = BadgeValueButton::create();
  // Four characters are past the sizes fitted to the text, so the frame comes from the count
  // picture plus 3.
  many->setBadgeValue("1234");
  EXPECT_DOUBLE_EQ(many->frame().size.width, count.width + 3);
  EXPECT_DOUBLE_EQ(many->frame().size.height, count.height + 3);

  many->setBadgeValue(std::nullopt);
  EXPECT_TRUE(many->isHidden());
}

TEST_F(BadgeValueButtonTest, SmallFontBadgeHidesTheDotAndKeepsItsSizeForLongCounts) {
  auto badge = BadgeValueButton::create();
  EXPECT_TRUE(badge->isHidden());
  EXPECT_FALSE(badge->isUserInteractionEnabled());
  // At font 10 an empty value hides the badge, unlike the default font, where it shows a dot.
  badge->setFont(10);
  badge->setBadgeValue(std::string());
  EXPECT_TRUE(badge->isHidden());
  badge->setBadgeValue("5");
  // A copy taken while the badge shows "5". The longer "1234" changes the title but must leave
  // this size alone.
  const auto size = badge->frame().size;
  badge->setBadgeValue("1234");
  EXPECT_FALSE(badge->isHidden());
  EXPECT_EQ(badge->currentTitle(), "1234");
  EXPECT_EQ(badge->frame().size, size);
}

TEST_F(BadgeValueButtonTest, BadgePinnedToViews) {
  auto view = ui::View::create({0, 0, 100, 40});
  struct Case {
    int type;
    std::optional<std::string> value;
    // False where the badge is added to the view but keeps its own position.
    bool moves;
    double x, y;
  };
  const Case cases[] = {
      {6, std::string(), true, 33, 7},
      {6, "3", true, 33, 7},
      {5, "3", true, 0, 1},  // x from the badge's width below
      {4, "3", true, 0, 1},
      {5, std::string(), false, 0, 0},
      {4, std::string(), false, 0, 0},
  };
  for (const auto& c : cases) {
    // Starts at -9, -9, a place no row leads to, so a badge that was left alone can be told from
    // one moved to 0.
    auto badge = BadgeValueButton::create({-9, -9, 0, 0});
    badge->setBadgeValue(c.value);
    badge->badgeValueWithView(view, c.type);
    EXPECT_EQ(badge->superview(), view);
    const double width = badge->frame().size.width;
    double x = c.x;
    // The badge's right edge ends 2 short of the view's right edge for type 5, and 2 short of its
    // middle for type 4: at 98 and 48 in a view 100 wide.
    if (c.type == 5) x = 100 - width - 2;
    if (c.type == 4) x = 50 - width - 2;
    if (!c.moves) x = -9;
    EXPECT_DOUBLE_EQ(badge->frame().origin.x, x) << c.type;
    EXPECT_DOUBLE_EQ(badge->frame().origin.y, c.moves ? c.y : -9) << c.type;
  }
}

TEST_F(BadgeValueButtonTest, BadgePinnedToATabButtonOfTheShell) {
  ui::Screen::main().setSize({320, 568});
  auto shell = ui::TabBarController::create();
  std::vector<std::shared_ptr<ui::ViewController>> tabs;
  for (int i = 0; i < 4; ++i) tabs.push_back(ui::ViewController::create());
  shell->setViewControllers(tabs);
  auto bar = FourButtons::create();
  // The badge has to find the buttons through the shell's tab bar, so the bar must be in place
  // before any badge is pinned.
  shell->tabBar()->addSubview(bar);

  auto count = BadgeValueButton::create();
  count->setBadgeValue("3");
  count->badgeValueWithViewController(*tabs[1], 1);
  EXPECT_EQ(count->superview(), bar->buttons[1]);
  // A count sits at 55% of the button's width, here 44, close to the top. The dot below goes to
  // 60%, or 48, and 5 down.
  EXPECT_DOUBLE_EQ(count->frame().origin.x, 80 * 0.55);
  EXPECT_DOUBLE_EQ(count->frame().origin.y, 1);

  auto dot = BadgeValueButton::create();
  dot->setBadgeValue(std::string());
  dot->badgeValueWithViewController(*tabs[3], 3);
  EXPECT_EQ(dot->superview(), bar->buttons[3]);
  EXPECT_DOUBLE_EQ(dot->frame().origin.x, 80 * 0.6);
  EXPECT_DOUBLE_EQ(dot->frame().origin.y, 5);

  auto other = BadgeValueButton::create();
  other->setBadgeValue("1");
  // The controller belongs to the shell, but index 4 has no button, so the badge stays without a
  // superview. The index decides the place, not the controller's own tab.
  other->badgeValueWithViewController(*tabs[0], 4);
  EXPECT_FALSE(other->superview());
}

}  // namespace
}  // namespace basescreens_test
