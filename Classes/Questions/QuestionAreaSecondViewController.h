#pragma once
// The question-area settings: the service's introduction and the question-push switch.

#include "Tool/BasicViewController.h"

class QuestionAreaSecondViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
};
