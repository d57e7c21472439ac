#include "Patients/PatientInfoViewController.h"

void PatientInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(model_.realname);
}
