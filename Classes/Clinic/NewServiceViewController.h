#pragma once
// The root screen of the services tab: the doctor's clinic, services and tools. While it
// asks the doctor something, the alert stands as its pending alert.

#include <memory>

#include "Tool/BasicViewController.h"

namespace ui {
class AlertView;
}

class NewServiceViewController : public BasicViewController {
 public:
  const std::shared_ptr<ui::AlertView>& alertView() const { return alertView_; }
  void setAlertView(std::shared_ptr<ui::AlertView> alert) { alertView_ = std::move(alert); }

  // Dismisses the pending alert, as if its first button were touched, without animation.
  void removeAlertView();

 private:
  std::shared_ptr<ui::AlertView> alertView_;
};
