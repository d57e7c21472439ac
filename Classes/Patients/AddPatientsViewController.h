#pragma once
// "添加患者": the doctor's QR code for patients to scan and adding a patient by phone. So far
// the titled screen that the patient list's drawer and the message tab open.

#include "Patients/PatientsTexts.h"
#include "Tool/TitledViewController.h"

class AddPatientsViewController : public TitledViewController {
 public:
  AddPatientsViewController() : TitledViewController(PatientsTexts::ManagePatients::kAddPatients) {}
};
