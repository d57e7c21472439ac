#pragma once
// The doctor's own replies in the question area.

#include "Tool/BasicViewController.h"

class MyReplyListViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
};
