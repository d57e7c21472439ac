/*
 * Shows one timed HUD message: a plain text hides its own HUD, if it got one, while success and
 * error are hidden by a dispatched hideHUD().
 */
#include "Literature/CollectionMessage.h"

#include "Tool/HudHelper.h"
#include "base/Dispatch.h"
#include "ui/ProgressHUD.h"

namespace CollectionMessage {

void briefly(Kind kind, const char* text, double seconds) {
  if (kind == Kind::Plain) {
    if (auto hud = HudHelper::showMessage(text)) hud->hide(true, seconds);
    return;
  }
  if (kind == Kind::Success)
    HudHelper::showSuccess(text);
  else
    HudHelper::showError(text);
  base::dispatch::after(seconds, [] { HudHelper::hideHUD(); });
}

}  // namespace CollectionMessage
