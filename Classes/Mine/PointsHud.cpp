/*
 * Shows a short text-only message over the given view, shifted vertically by yOffset, and hides it
 * after the given seconds; without a view it does nothing.
 */
#include "Mine/PointsHud.h"

#include "ui/Font.h"
#include "ui/ProgressHUD.h"
#include "ui/View.h"

namespace {
constexpr double kMargin = 10;
constexpr double kFontSize = 18;
}  // namespace

void PointsHud::showText(const std::shared_ptr<ui::View>& view, const std::string& text, double yOffset,
                         double seconds) {
  if (!view) return;
  auto hud = ui::ProgressHUD::showHUDAddedTo(view, true);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelFont(ui::Font::systemFont(kFontSize));
  hud->setLabelText(text);
  hud->setMargin(kMargin);
  hud->setYOffset(yOffset);
  // Each call adds a new HUD, so hidden ones would otherwise pile up in the view.
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(true, seconds);
}
