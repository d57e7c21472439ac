#pragma once
// The invite-colleagues screen. So far the screen itself, titled "邀请好友"; the contacts
// subsystem brings its content.

#include "Tool/BasicViewController.h"

class InviteFriendViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
};
