#pragma once
// The question area's discovery page: the answerer's grade, answer performance and question pushes.

#include "Tool/BasicViewController.h"

class FindViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
};
