#pragma once
// The application for the phone-doctor service. So far the titled screen that the services
// tab opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class PhoneDoctorApplyForViewController : public TitledViewController {
 public:
  PhoneDoctorApplyForViewController() : TitledViewController(ClinicTexts::Titles::kApplyFor) {}
};
