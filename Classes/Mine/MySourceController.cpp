#include "Mine/MySourceController.h"

void MySourceController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
}
