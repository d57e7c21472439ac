#pragma once
// The settings of the appointment-slot service of a doctor who has it open. So far the titled
// screen that My clinic and the orders' settings button open.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class SetReservationViewController : public TitledViewController {
 public:
  SetReservationViewController() : TitledViewController(ClinicTexts::Titles::kSetReservation) {}
};
