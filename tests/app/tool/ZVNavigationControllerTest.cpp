/*
 * Checks how ZVNavigationController treats the tab bar, styles its navigation bar and sets up the
 * back swipe. A screen pushed above another is marked to hide the bottom bar, while the first
 * screen of a stack is not, so the tab bar returns with the root. After an animated push or pop
 * the tests advance the harness's clock before they read the result.
 */
#include <gtest/gtest.h>

#include "BaseScreensFixture.h"
#include "Tool/ZVNavigationController.h"
#include "ui/GestureRecognizer.h"
#include "ui/Image.h"
#include "ui/NavigationBar.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

namespace basescreens_test {
namespace {

using NavigationControllerTest = BaseScreensTest;

// Goes two screens deep so that the two ways back differ: back() drops one screen and uncovers the
// first, and only the pop to the root brings the tab bar back.
TEST_F(NavigationControllerTest, PushesAboveTheRootHideTheTabBar) {
  auto shell = ui::TabBarController::create();
  auto root = ui::ViewController::create();
  auto stack = ZVNavigationController::create(root);
  shell->setViewControllers({stack, ZVNavigationController::create(ui::ViewController::create())});
  harness.host(shell);
  EXPECT_FALSE(root->hidesBottomBarWhenPushed());
  EXPECT_FALSE(shell->tabBar()->isHidden());

  auto first = ui::ViewController::create();
  auto second = ui::ViewController::create();
  stack->pushViewController(first, true);
  harness.advance(1);
  // Not animated, so the flags and the tab bar are read without advancing the clock.
  stack->pushViewController(second, false);
  EXPECT_TRUE(first->hidesBottomBarWhenPushed());
  EXPECT_TRUE(second->hidesBottomBarWhenPushed());
  EXPECT_TRUE(shell->tabBar()->isHidden());

  stack->back();
  harness.advance(1);
  EXPECT_EQ(stack->topViewController(), first);
  stack->popToRootViewControllerAnimated(true);
  harness.advance(1);
  EXPECT_EQ(stack->topViewController(), root);
  EXPECT_FALSE(shell->tabBar()->isHidden());
}

// Here the root arrives by a push instead of through create(), so the push itself has to notice
// the empty stack. If it marked this screen like later ones, the tab bar would be hidden on the
// first screen.
TEST_F(NavigationControllerTest, EmptyStackKeepsTheTabBarForItsFirstScreen) {
  auto stack = std::make_shared<ZVNavigationController>();
  auto root = ui::ViewController::create();
  stack->pushViewController(root, false);
  EXPECT_FALSE(root->hidesBottomBarWhenPushed());
}

TEST_F(NavigationControllerTest, EveryBarGetsTheLookAndTheBackSwipeWorks) {
  auto stack = ZVNavigationController::create(ui::ViewController::create());
  harness.host(stack);
  auto bar = stack->navigationBar();
  auto background = bar->backgroundImage();
  ASSERT_TRUE(background);
  EXPECT_EQ(background->name(), "nav_bg");
  const auto size = ui::Image::named("nav_bg")->size();
  EXPECT_TRUE(background->isResizable());
  // Nothing is kept at the top and left, and all but one point at the bottom and right, so only
  // the top-left point is left to stretch.
  EXPECT_EQ(background->capInsets(), (ui::EdgeInsets{0, 0, size.height - 1, size.width - 1}));
  // The shadow image has to be present and empty; a missing one stops the test before the
  // dereference below.
  ASSERT_TRUE(bar->shadowImage());
  EXPECT_TRUE(bar->shadowImage()->isEmpty());
  EXPECT_EQ(bar->titleTextAttributes().foregroundColor, ui::Color::whiteColor());
  ASSERT_TRUE(bar->titleTextAttributes().font);
  EXPECT_DOUBLE_EQ(bar->titleTextAttributes().font->pointSize, 20);
  EXPECT_EQ(bar->titleShadowOffset(), (ui::Size{0, 0}));

  auto gesture = stack->interactivePopGestureRecognizer();
  EXPECT_TRUE(gesture->isEnabled());
  // The stack is its own delegate. The cast gives the address of its delegate base, which may
  // differ from that of the stack.
  EXPECT_EQ(gesture->delegate().get(), static_cast<ui::GestureRecognizerDelegate*>(stack.get()));

  // A second stack's bar looks the same.
  auto other = ZVNavigationController::create(ui::ViewController::create());
  // This stack is never hosted, so the look must already be in place when the stack is created.
  EXPECT_EQ(other->navigationBar()->backgroundImage(), background);
}

}  // namespace
}  // namespace basescreens_test
