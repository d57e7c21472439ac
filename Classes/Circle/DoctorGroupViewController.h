#pragma once
// The doctors' circle, "医圈": the real-name and the anonymous feed. So far the titled screen
// that the services tab opens.

#include "Tool/TitledViewController.h"

class DoctorGroupViewController : public TitledViewController {
 public:
  DoctorGroupViewController() : TitledViewController("医圈") {}
};
