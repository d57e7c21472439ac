#pragma once
// The doctor's own replies in the question area.

#include "Tool/BasicViewController.h"

class MyReplyListViewController : public BasicViewController {
 public:
  static constexpr const char* kTitle = "我的回复";

  void viewDidLoad() override;
};
