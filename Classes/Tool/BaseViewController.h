#pragma once
// The base of the IM list screens (the conversation list, the contacts list): a plain
// screen whose content stays clear of the bars.

#include "Tool/AllocDeallocViewController.h"

class BaseViewController : public AllocDeallocViewController {
 public:
  void viewDidLoad() override;
};
