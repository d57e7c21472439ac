/*
 * Checks the custom tab bar and its buttons on their own, without the shell around them.
 * fourTabBar() builds a bar with the four usual titles, and Touches records what the bar tells its
 * delegate, beginning with the selection made while the buttons are added. The initial tab depends
 * on a stored flag, so the defaults have to be set before the bar is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Shell/IWTabBarDelegate.h"
#include "Shell/ZVTabBar.h"
#include "Shell/ZVTabBarButton.h"
#include "base/UserDefaults.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TabBarItem.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace shell_test {
namespace {

// Stores pairs of the previous and the new tab index in the order in which they were reported.
struct Touches : IWTabBarDelegate {
  std::vector<std::pair<int, int>> seen;
  void tabBar(ZVTabBar&, int from, int to) override { seen.emplace_back(from, to); }
};

std::shared_ptr<ZVTabBar> fourTabBar(const std::shared_ptr<Touches>& delegate = nullptr) {
  auto bar = ZVTabBar::create({0, 0, 375, 49});
  // Set before the buttons are added, because the bar makes its first selection during that step
  // and the delegate would otherwise miss it.
  if (delegate) bar->setDelegate(delegate);
  for (const char* title : {"服务", "消息", "名片夹", "我的"}) bar->addTabBarButton(ui::TabBarItem::create(title));
  return bar;
}

// Members are constructed in this order, so the sandbox and the manual clock are in place before
// the harness and outlast it.
class ZVTabBarTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
};

// The exact text "register" opens the last tab, index 3; other texts, an empty one or none open
// the first. The delegate hears of this start as a change from 0, even when the tab stays 0.
TEST_F(ZVTabBarTest, InitialTabFollowsTheRegistrationFlag) {
  struct Case {
    std::optional<std::string> registered;
    int selected;
  };
  const Case cases[] = {{std::nullopt, 0}, {"register", 3}, {"abc", 0}, {"", 0}};
  for (const auto& c : cases) {
    auto& defaults = base::UserDefaults::standard();
    if (c.registered)
      defaults.setObject(*c.registered, "register");
    else
      defaults.removeObjectForKey("register");
    auto touches = std::make_shared<Touches>();
    auto bar = fourTabBar(touches);
    ASSERT_TRUE(bar->currentSelectedBtn()) << c.registered.value_or("<none>");
    EXPECT_EQ(bar->currentSelectedBtn()->tag(), c.selected) << c.registered.value_or("<none>");
    EXPECT_EQ(touches->seen, (std::vector<std::pair<int, int>>{{0, c.selected}}));
    // A text that was found is removed from the defaults, so it steers one opening and not the
    // next.
    if (c.registered && !c.registered->empty()) {
      EXPECT_FALSE(defaults.stringForKey("register"));
    }
  }
}

TEST_F(ZVTabBarTest, TouchDownSelectsAndTellsTheDelegateEvenForTheSelectedTab) {
  auto touches = std::make_shared<Touches>();
  auto bar = fourTabBar(touches);
  auto window = harness.host(ui::ViewController::create());
  window->addSubview(bar);
  bar->setFrame({0, 618, 375, 49});
  // The frames are worked out during layout. Four buttons share 375 points, 93.75 each, so the
  // third begins at 187.5.
  window->layoutIfNeeded();

  const auto& buttons = bar->tabBarButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->tag(), static_cast<int>(i));
    EXPECT_EQ(buttons[i]->frame(), (ui::Rect{93.75 * static_cast<double>(i), 0, 93.75, 49}));
    // One separator between neighbours, none before the first.
    const auto separators = std::ranges::count_if(buttons[i]->subviews(), [](const auto& view) {
      return view->frame() == ui::Rect{0, 9, 1, 28};
    });
    EXPECT_EQ(separators, i == 0 ? 0 : 1) << i;
  }
  ASSERT_TRUE(harness.tap("名片夹")) << harness.lastError();
  ASSERT_TRUE(harness.tap("名片夹")) << harness.lastError();
  // The first pair comes from building the bar. The second tap on the same tab is reported as
  // well, as {2, 2}.
  EXPECT_EQ(touches->seen, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {2, 2}}));
  EXPECT_TRUE(buttons[2]->isSelected());
  EXPECT_FALSE(buttons[0]->isSelected());
  EXPECT_EQ(buttons[2]->titleLabel()->textColor(), ui::Color::rgba(0x0d / 255.0, 0xc4 / 255.0, 0xcd / 255.0, 1));
  EXPECT_EQ(buttons[0]->titleLabel()->textColor(), ui::Color::rgba(0x90 / 255.0, 0x90 / 255.0, 0x93 / 255.0, 1));
}

TEST_F(ZVTabBarTest, TabButtonPutsThePictureAboveTheTitleAndNeverHighlights) {
  auto button = ZVTabBarButton::create({0, 0, 80, 50});
  auto picture = ui::Image::named("no_badge_btn");
  button->setItem(ui::TabBarItem::create("消息", picture, ui::Image::named("main_badge_btn")));
  button->layoutIfNeeded();
  // The picture spans 3 to 33 and the title 30 to 50, so they overlap by three points within the
  // 50 points of height.
  EXPECT_EQ(button->imageView()->frame(), (ui::Rect{0, 3, 80, 30}));
  EXPECT_EQ(button->titleLabel()->frame(), (ui::Rect{0, 30, 80, 20}));
  EXPECT_DOUBLE_EQ(button->titleLabel()->font().pointSize, 10);
  EXPECT_EQ(button->currentImage(), picture);
  // The button has to ignore this call; its picture changes through selection instead.
  button->setHighlighted(true);
  EXPECT_FALSE(button->isHighlighted());
  button->setSelected(true);
  EXPECT_EQ(button->currentImage()->name(), "main_badge_btn");
  EXPECT_EQ(button->currentTitle(), "消息");
}

}  // namespace
}  // namespace shell_test
