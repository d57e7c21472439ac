#include "Mine/MySourceController.h"

#include "Mine/MineTexts.h"

namespace {

namespace texts = MineTexts::MySource;

}  // namespace

void MySourceController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(texts::kTitle);
}
