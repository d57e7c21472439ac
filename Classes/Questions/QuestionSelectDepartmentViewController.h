#pragma once
// Moves a question to another department, first and second level.

#include "Tool/BasicViewController.h"

class QuestionSelectDepartmentViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
};
