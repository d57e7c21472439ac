#pragma once
// The first step of registration: the new user says whether he or she is a doctor or a
// medical student.

#include "Tool/BasicViewController.h"

class ChooseIdenViewController : public BasicViewController {
 public:
  static constexpr const char* kTitle = "请选择您的身份类型";

  void viewDidLoad() override;
};
