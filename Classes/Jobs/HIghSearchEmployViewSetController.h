#pragma once
// The conditions of the advanced job search, "编辑搜索条件": so far the titled screen the job
// centre opens.

#include "Jobs/JobsTexts.h"
#include "Tool/TitledViewController.h"

class HIghSearchEmployViewSetController : public TitledViewController {
 public:
  HIghSearchEmployViewSetController() : TitledViewController(JobsTexts::kHighSearchTitle) {}
};
