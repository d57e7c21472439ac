#include "Clinic/ClinicStack.h"

#include "ui/NavigationController.h"

namespace ClinicStack {

void popToSecond(ui::ViewController& screen) {
  auto navigation = screen.navigationController();
  if (!navigation) return;
  const auto& stack = navigation->viewControllers();
  if (stack.size() < 2 || stack[1].get() == &screen) {
    navigation->popViewControllerAnimated(true);
    return;
  }
  // A copy: the stack changes under the call.
  const auto target = stack[1];
  navigation->popToViewController(target, true);
}

}  // namespace ClinicStack
