/*
 * Builds a navigation stack with the root pushed without animation, or an empty one for a null
 * root.
 */
#include "Messaging/EMNavigationController.h"

std::shared_ptr<EMNavigationController> EMNavigationController::initWithRootViewController(
    std::shared_ptr<ui::ViewController> root) {
  auto navigation = std::make_shared<EMNavigationController>();
  if (root) navigation->pushViewController(root, false);
  return navigation;
}
