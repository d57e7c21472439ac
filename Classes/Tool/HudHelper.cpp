/*
 * Puts progress overlays on a view and takes them off again. A call that takes a view first passes
 * it through orLastWindow, and does nothing, or returns null, when that finds none. Results go
 * through show, which schedules its own hide, while the waiting overlays are handed back to the
 * caller and stay until hidden.
 */
#include "Tool/HudHelper.h"

#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

namespace {

// Null only when no view was given and the application has no window, so callers test the result
// before using it.
std::shared_ptr<ui::View> orLastWindow(std::shared_ptr<ui::View> view) {
  if (view) return view;
  auto windows = ui::Application::shared().windows();
  return windows.empty() ? nullptr : windows.back();
}

}  // namespace

void HudHelper::show(const std::string& text, const std::string& icon, std::shared_ptr<ui::View> view) {
  view = orLastWindow(std::move(view));
  if (!view) return;
  auto hud = ui::ProgressHUD::showHUDAddedTo(view, true);
  hud->setLabelText(text);
  hud->setCustomView(ui::ImageView::create(ui::Image::named(icon)));
  hud->setMode(ui::ProgressHUD::Mode::CustomView);
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(true, kResultDuration);
}

void HudHelper::showSuccess(const std::string& success, std::shared_ptr<ui::View> view) {
  show(success, "success.png", std::move(view));
}

void HudHelper::showError(const std::string& error, std::shared_ptr<ui::View> view) {
  show(error, "error.png", std::move(view));
}

std::shared_ptr<ui::ProgressHUD> HudHelper::showMessage(const std::string& message, std::shared_ptr<ui::View> view) {
  view = orLastWindow(std::move(view));
  if (!view) return nullptr;
  auto hud = ui::ProgressHUD::showHUDAddedTo(view, true);
  hud->setLabelText(message);
  hud->setRemoveFromSuperViewOnHide(true);
  hud->setDimBackground(true);
  return hud;
}

std::shared_ptr<ui::ProgressHUD> HudHelper::showMessageWaitetoView(std::shared_ptr<ui::View> view) {
  view = orLastWindow(std::move(view));
  if (!view) return nullptr;
  auto hud = ui::ProgressHUD::showHUDAddedTo(view, true);
  hud->setRemoveFromSuperViewOnHide(true);
  return hud;
}

void HudHelper::hideHUDForView(std::shared_ptr<ui::View> view) {
  view = orLastWindow(std::move(view));
  if (view) ui::ProgressHUD::hideHUDForView(view, true);
}

// Reaches the last window only: an overlay shown on a view of the caller's own has to be hidden
// through hideHUDForView with that view.
void HudHelper::hideHUD() { hideHUDForView(nullptr); }

void HudHelper::hideAllHUDs() {
  for (const auto& window : ui::Application::shared().windows())
    for (const auto& hud : ui::ProgressHUD::allHUDsForView(window)) {
      // Set here too, since an overlay found on a window need not have been made by this class.
      hud->setRemoveFromSuperViewOnHide(true);
      hud->hide(false);
    }
}
