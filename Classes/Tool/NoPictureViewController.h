#pragma once
// Shown, inside its own navigation stack, when the user refused access to the photo
// library: a titled screen whose "取消" closes it.

#include "Tool/BasicViewController.h"

class NoPictureViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
  void cancel();
};
