#pragma once
// Told which button of an action sheet was pressed and when the sheet goes away.

namespace ui {

class ActionSheet;

class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void clickedButtonAtIndex(ActionSheet&, int /*buttonIndex*/) {}
  virtual void willDismissWithButtonIndex(ActionSheet&, int /*buttonIndex*/) {}
  virtual void didDismissWithButtonIndex(ActionSheet&, int /*buttonIndex*/) {}
};

}  // namespace ui
