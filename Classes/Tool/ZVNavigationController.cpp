/*
 * Sets the shared bar look from the constructor, then takes over the back-swipe gesture once the
 * view has loaded. Pushes, the root's included, go through one override that decides about the tab
 * bar.
 */
#include "Tool/ZVNavigationController.h"

#include "ui/GestureRecognizer.h"
#include "ui/Image.h"
#include "ui/NavigationBar.h"

namespace {

constexpr double kTitleFontSize = 20;

}  // namespace

std::shared_ptr<ZVNavigationController> ZVNavigationController::create(std::shared_ptr<ui::ViewController> root) {
  auto navigation = std::make_shared<ZVNavigationController>();
  // A null root leaves the stack empty.
  if (root) navigation->pushViewController(root, false);
  return navigation;
}

ZVNavigationController::ZVNavigationController() { setUpBarLook(); }

void ZVNavigationController::setUpBarLook() {
  auto& look = ui::NavigationBar::appearance();
  // The background image doubles as the mark that the look is already set, so later stacks return
  // here.
  if (look.backgroundImage) return;
  auto background = ui::Image::named("nav_bg");
  const auto size = background->size();
  // Only the top-left pixel stretches, so the bar keeps the picture's colour however wide.
  look.backgroundImage = background->resizableImage({0, 0, size.height - 1, size.width - 1});
  look.shadowImage = ui::Image::empty();
  look.titleTextAttributes.foregroundColor = ui::Color::whiteColor();
  look.titleTextAttributes.font = ui::Font::systemFont(kTitleFontSize);
  look.titleShadowOffset = ui::Size{0, 0};
}

void ZVNavigationController::viewDidLoad() {
  ui::NavigationController::viewDidLoad();
  auto gesture = interactivePopGestureRecognizer();
  gesture->setDelegate(selfAs<ZVNavigationController>());
  gesture->setEnabled(true);
}

void ZVNavigationController::pushViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) {
  // Asked before the base class pushes: afterwards the stack would not be empty even for the root,
  // which must keep its tab bar.
  if (!viewControllers().empty()) controller->setHidesBottomBarWhenPushed(true);
  ui::NavigationController::pushViewController(controller, animated);
}

void ZVNavigationController::back() { popViewControllerAnimated(true); }
