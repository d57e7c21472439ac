#include "Clinic/NewServiceViewController.h"

#include "ui/AlertView.h"

void NewServiceViewController::removeAlertView() {
  if (!alertView_) return;
  auto alert = std::move(alertView_);
  alert->dismissWithClickedButtonIndex(0, false);
}
