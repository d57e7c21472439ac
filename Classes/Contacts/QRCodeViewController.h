#pragma once
// The QR-code scanner that finds a colleague's name card. So far the screen itself,
// titled "扫一扫"; the contacts subsystem brings its content.

#include "Tool/BasicViewController.h"

class QRCodeViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
};
