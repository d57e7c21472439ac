#pragma once
// The least form of a clinic service's introduction page: its title and the state label
// My clinic hands it ("未开通" or "不可开通"), which the page's application offer will read.

#include <string>
#include <utility>

#include "Tool/TitledViewController.h"

class ServiceIntroductionPage : public TitledViewController {
 public:
  const std::string& state() const { return state_; }
  void setState(std::string state) { state_ = std::move(state); }

 protected:
  using TitledViewController::TitledViewController;

 private:
  std::string state_;
};
