#pragma once
// An expert's own replies in the question area, as one list.

#include "Tool/BasicViewController.h"

class QuestionAreaExpertsReplyViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
};
