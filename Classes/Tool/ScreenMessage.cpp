/*
 * Shows text alerts through one function, showMessage, which the other variants reach after a
 * check of their own, so title and button are set in one place.
 */
#include "Tool/ScreenMessage.h"

#include "Tool/CommonTool.h"
#include "Tool/ToolTexts.h"
#include "ui/AlertView.h"

namespace {

namespace screenMessageTexts = ToolTexts::ScreenMessage;

}  // namespace

std::shared_ptr<ui::AlertView> ScreenMessage::showMessage(const std::string& text) {
  auto alert = ui::AlertView::create("提示", text, {}, "确定");
  alert->show();
  return alert;
}

void ScreenMessage::showMessageIfAny(const std::string& text) {
  if (!text.empty()) showMessage(text);
}

bool ScreenMessage::showFailure(const std::string& text) {
  // Any standing alert blocks this one, whatever its text; the false result is the caller's only
  // sign that the text was dropped.
  if (CommonTool::backAlertViewNumber() != 0) return false;
  showMessage(text);
  return true;
}

bool ScreenMessage::showNetworkFailure() { return showFailure(screenMessageTexts::kNetworkFailureText); }
