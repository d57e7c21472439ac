#pragma once
// The doctor's points page.

#include "Tool/BasicViewController.h"

class MySourceController : public BasicViewController {
 public:
  void viewDidLoad() override;
};
