#pragma once
// The page that adds services to the doctor's grid of tiles. So far the titled screen that
// the services tab's "更多" opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class AddServiceViewController : public TitledViewController {
 public:
  AddServiceViewController() : TitledViewController(ClinicTexts::Titles::kAddService) {}
};
