#pragma once
// The doctor's points page.

#include "Tool/BasicViewController.h"

class MySourceController : public BasicViewController {
 public:
  static constexpr const char* kTitle = "我的积分";

  void viewDidLoad() override;
};
