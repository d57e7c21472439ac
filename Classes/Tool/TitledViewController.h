#pragma once
// A screen that so far shows its title and nothing more: the least form of a screen that
// other screens already open, until its own subsystem builds its content.

#include <string>
#include <utility>

#include "Tool/BasicViewController.h"

class TitledViewController : public BasicViewController {
 public:
  void viewDidLoad() override {
    BasicViewController::viewDidLoad();
    setTitle(title_);
  }

 protected:
  explicit TitledViewController(std::string title) : title_(std::move(title)) {}

 private:
  std::string title_;
};
