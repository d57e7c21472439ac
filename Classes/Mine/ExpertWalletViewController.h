#pragma once
// A certified expert's wallet ("我的钱包"): the money balance alone, asked for anew at every
// opening.

#include <memory>

#include "Tool/BasicViewController.h"

namespace ui {
class Label;
}

class ExpertWalletViewController : public BasicViewController {
 public:

  void viewDidLoad() override;
  void getData();

 private:
  std::shared_ptr<ui::Label> balanceLabel_;
};
