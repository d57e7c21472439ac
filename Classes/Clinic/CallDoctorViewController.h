#pragma once
// The phone-doctor service of a doctor who has it open: its orders by state. So far the
// titled screen that the services tab opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class CallDoctorViewController : public TitledViewController {
 public:
  CallDoctorViewController() : TitledViewController(ClinicTexts::Titles::kCallDoctor) {}
};
