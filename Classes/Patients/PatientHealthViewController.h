#pragma once
// "TA的健康动态": the patient's health page, titled and empty.

#include "Patients/PatientsTexts.h"
#include "Tool/TitledViewController.h"

class PatientHealthViewController : public TitledViewController {
 public:
  PatientHealthViewController() : TitledViewController(PatientsTexts::PatientInfo::kHealth) {}
};
