#pragma once
// Shown, inside its own navigation stack, when the user refused access to the photo
// library (or, from the circle's publishing, the camera): a titled screen that says what the
// phone refuses and where to allow it, and whose "取消" closes it.

#include "Tool/BasicViewController.h"

class NoPictureViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
  void cancel();
};
