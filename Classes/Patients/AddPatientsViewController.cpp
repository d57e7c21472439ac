#include "Patients/AddPatientsViewController.h"

namespace {
constexpr const char* kTitle = "添加患者";
}  // namespace

void AddPatientsViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
}
