#pragma once
// Told which button of an alert was pressed and when the alert goes away.

namespace ui {

class AlertView;

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  // A button was pressed (not told for a dismissal made in code).
  virtual void clickedButtonAtIndex(AlertView&, int /*buttonIndex*/) {}
  virtual void willDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
  virtual void didDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
};

}  // namespace ui
