#pragma once
// A navigation stack of the IM screens; it adds nothing to the platform's own.

#include <memory>

#include "ui/NavigationController.h"

class EMNavigationController : public ui::NavigationController {
 public:
  static std::shared_ptr<EMNavigationController> initWithRootViewController(std::shared_ptr<ui::ViewController> root);
};
