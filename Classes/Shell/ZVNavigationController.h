#pragma once
// The navigation controller of every stack of the application; the bar's look, the back
// gesture and the hidden tab bar on push come with the navigation screens.

#include <memory>

#include "ui/NavigationController.h"

class ZVNavigationController : public ui::NavigationController {
 public:
  // A stack with `root` at its bottom.
  static std::shared_ptr<ZVNavigationController> create(std::shared_ptr<ui::ViewController> root);
};
