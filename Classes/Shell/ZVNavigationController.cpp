/*
 * Builds a navigation stack, pushing the root without animation; a null root leaves it empty.
 */
#include "Shell/ZVNavigationController.h"

std::shared_ptr<ZVNavigationController> ZVNavigationController::create(std::shared_ptr<ui::ViewController> root) {
  auto navigation = std::make_shared<ZVNavigationController>();
  if (root) navigation->pushViewController(root, false);
  return navigation;
}
