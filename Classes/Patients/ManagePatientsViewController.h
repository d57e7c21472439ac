#pragma once
// The doctor's patients, "患者管理": the list with its search, groups and new patients. So
// far the titled screen that the services tab opens.

#include "Tool/TitledViewController.h"

class ManagePatientsViewController : public TitledViewController {
 public:
  ManagePatientsViewController() : TitledViewController("患者管理") {}
};
