#pragma once
// The doctor's-day web column with its menu of sub pages. So far the titled screen that the
// services tab opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class DoctorOneDayViewController : public TitledViewController {
 public:
  DoctorOneDayViewController() : TitledViewController(ClinicTexts::Titles::kDoctorOneDay) {}
};
