#pragma once
// The job centre, "招聘中心": the job offers and the doctor's own job centre. So far the
// titled screen that the services tab opens.

#include "Tool/TitledViewController.h"

class EmploymentViewController : public TitledViewController {
 public:
  EmploymentViewController() : TitledViewController("招聘中心") {}
};
