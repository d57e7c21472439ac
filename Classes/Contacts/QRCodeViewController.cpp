#include "Contacts/QRCodeViewController.h"

namespace {
constexpr const char* kTitle = "扫一扫";
}  // namespace

void QRCodeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
}
