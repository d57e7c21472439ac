#pragma once
// The page telling that an application for a clinic service is under review. So far the
// titled screen that the services tab opens.

#include "Clinic/ClinicTexts.h"
#include "Tool/TitledViewController.h"

class MyClinicIngViewController : public TitledViewController {
 public:
  MyClinicIngViewController() : TitledViewController(ClinicTexts::Titles::kUnderReview) {}
};
