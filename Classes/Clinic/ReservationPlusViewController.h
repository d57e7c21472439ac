#pragma once
// The appointment-slot service of a doctor who has it open: its orders by state. So far the
// titled screen that the services tab opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class ReservationPlusViewController : public TitledViewController {
 public:
  ReservationPlusViewController() : TitledViewController(ClinicTexts::Titles::kReservationPlus) {}
};
