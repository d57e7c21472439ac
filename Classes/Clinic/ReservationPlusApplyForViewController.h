#pragma once
// The application for the appointment-slot service. So far the titled screen that the
// services tab opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class ReservationPlusApplyForViewController : public TitledViewController {
 public:
  ReservationPlusApplyForViewController() : TitledViewController(ClinicTexts::Titles::kApplyFor) {}
};
