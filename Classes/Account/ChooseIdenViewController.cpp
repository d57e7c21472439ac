#include "Account/ChooseIdenViewController.h"

void ChooseIdenViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
}
