#pragma once
// "新患者": the doctor's new patients. So far the titled screen that the patient list opens.

#include "Patients/PatientsTexts.h"
#include "Tool/TitledViewController.h"

class NewPatientViewController : public TitledViewController {
 public:
  NewPatientViewController() : TitledViewController(PatientsTexts::Least::kNewPatients) {}
};
