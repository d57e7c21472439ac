#include "Account/FindPwdController.h"

void FindPwdController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
}
