#pragma once
// The family-doctor service of a doctor who has it open: its orders and evaluations. So far
// the titled screen that the services tab opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class FamilyDoctorViewController : public TitledViewController {
 public:
  FamilyDoctorViewController() : TitledViewController(ClinicTexts::Titles::kFamilyDoctor) {}
};
