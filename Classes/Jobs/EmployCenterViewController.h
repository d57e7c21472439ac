#pragma once
// The doctor's own job centre, "我的简历": so far the titled screen the job centre opens.

#include "Jobs/JobsTexts.h"
#include "Tool/TitledViewController.h"

class EmployCenterViewController : public TitledViewController {
 public:
  EmployCenterViewController() : TitledViewController(JobsTexts::kCenterTitle) {}
};
