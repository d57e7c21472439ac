#pragma once
// The settings of the phone-doctor service of a doctor who has it open. So far the titled
// screen that My clinic opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class SetPhoneDoctorViewController : public TitledViewController {
 public:
  SetPhoneDoctorViewController() : TitledViewController(ClinicTexts::Titles::kSetPhoneDoctor) {}
};
