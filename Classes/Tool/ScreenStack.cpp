/*
 * Finds a screen's place in its navigation stack by comparing object addresses, and pops the
 * screen only from the top.
 */
#include "Tool/ScreenStack.h"

#include "ui/NavigationController.h"

namespace ScreenStack {

bool popIfOnTop(ui::ViewController& screen) {
  auto navigation = screen.navigationController();
  if (!navigation || navigation->topViewController().get() != &screen) return false;
  navigation->popViewControllerAnimated(true);
  return true;
}

std::shared_ptr<ui::ViewController> screenBeneath(const ui::ViewController& screen) {
  auto navigation = screen.navigationController();
  if (!navigation) return nullptr;
  const auto& stack = navigation->viewControllers();
  // Starts at 1 because the root has nothing beneath it, which also keeps the unsigned i - 1 from
  // wrapping.
  for (std::size_t i = 1; i < stack.size(); ++i)
    if (stack[i].get() == &screen) return stack[i - 1];
  return nullptr;
}

}  // namespace ScreenStack
