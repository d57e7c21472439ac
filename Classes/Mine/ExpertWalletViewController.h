#pragma once
// A certified expert's wallet; it titles itself, its content is still to come.

#include "Tool/TitledViewController.h"

class ExpertWalletViewController : public TitledViewController {
 public:
  ExpertWalletViewController() : TitledViewController("我的钱包") {}
};
