#pragma once
// The clinical guides by department, "临床指南". So far the titled screen that the services
// tab opens.

#include "Tool/TitledViewController.h"

class ClinicGuideViewController : public TitledViewController {
 public:
  ClinicGuideViewController() : TitledViewController("临床指南") {}
};
