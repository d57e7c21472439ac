#pragma once
// The "添加患者" page: the doctor's QR code for patients to scan and adding a patient by
// phone. So far the page itself, titled; the patients subsystem brings its content.

#include "Tool/BasicViewController.h"

class AddPatientsViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
};
