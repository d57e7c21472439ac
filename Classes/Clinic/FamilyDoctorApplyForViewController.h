#pragma once
// The application for the family-doctor service. So far the titled screen that the services
// tab opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class FamilyDoctorApplyForViewController : public TitledViewController {
 public:
  FamilyDoctorApplyForViewController() : TitledViewController(ClinicTexts::Titles::kApplyFor) {}
};
