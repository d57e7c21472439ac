#pragma once
// The add-new-colleague screen. So far the screen itself, titled "添加新朋友"; the contacts
// subsystem brings its content.

#include "Tool/BasicViewController.h"

class AddNewFriendViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
};
