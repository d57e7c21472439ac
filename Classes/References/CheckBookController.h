#pragma once
// The examination handbook, "检查手册". So far the titled screen that the services tab opens.

#include "Tool/TitledViewController.h"

class CheckBookController : public TitledViewController {
 public:
  CheckBookController() : TitledViewController("检查手册") {}
};
