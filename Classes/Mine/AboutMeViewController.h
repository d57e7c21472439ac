#pragma once
// "关于Calyra": the application's version, the service terms and the product's introduction.

#include <memory>

#include "Tool/BasicViewController.h"

namespace ui {
class Label;
}

class AboutMeViewController : public BasicViewController {
 public:
  void viewDidLoad() override;

 private:
  void onclickServiceButton();
  void onclickAboutButton();

  std::weak_ptr<ui::Label> label_;
};
