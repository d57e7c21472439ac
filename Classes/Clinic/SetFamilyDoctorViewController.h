#pragma once
// The settings of the family-doctor service of a doctor who has it open. So far the titled
// screen that My clinic opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class SetFamilyDoctorViewController : public TitledViewController {
 public:
  SetFamilyDoctorViewController() : TitledViewController(ClinicTexts::Titles::kSetFamilyDoctor) {}
};
