#pragma once
// The navigation controller of every stack of the application: it gives all navigation
// bars their look, keeps the edge-swipe back gesture working and hides the tab bar on
// every screen pushed above a stack's root.

#include <memory>

#include "ui/GestureRecognizerDelegate.h"
#include "ui/NavigationController.h"

class ZVNavigationController : public ui::NavigationController, public ui::GestureRecognizerDelegate {
 public:
  // A stack with `root` at its bottom.
  static std::shared_ptr<ZVNavigationController> create(std::shared_ptr<ui::ViewController> root);
  ZVNavigationController();

  void viewDidLoad() override;
  // Everything pushed above the root hides the tab bar.
  void pushViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override;
  // Pops the top screen, animated.
  void back();

 private:
  // The look of every navigation bar, set before the first stack's bar is made (and again
  // after the bars' appearance was reset, as a new process starts without it).
  static void setUpBarLook();
};
