/*
 * Shows two kinds of overlay: a progress overlay that stays until it is hidden, and a text hint
 * that hides itself after a set time. The progress overlay is remembered per screen in one static
 * map, where hideHud finds it through HUD. Hints go to the main window and are not remembered, so
 * hideHud does not reach them. The map has no lock, so calls need to come from one thread.
 */
#include "Tool/UIViewControllerHUD.h"

#include <map>
#include <utility>

#include "ui/Application.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// The screen is held weakly, so an entry does not keep it alive; the overlay is held strongly.
struct KeptHUD {
  std::weak_ptr<ui::ViewController> controller;
  std::shared_ptr<ui::ProgressHUD> hud;
};

// The overlay each screen keeps, held while the screen lives; entries of screens that are
// gone are dropped on the next use.
std::map<const ui::ViewController*, KeptHUD>& keptHUDs() {
  static std::map<const ui::ViewController*, KeptHUD> kept;
  // Dropping dead entries before each lookup matters because a new screen may get the address of
  // an old one and would otherwise find its overlay.
  std::erase_if(kept, [](const auto& entry) { return entry.second.controller.expired(); });
  return kept;
}

// The main window: the key window, else the first one made.
std::shared_ptr<ui::Window> mainWindow() {
  if (auto key = ui::Application::shared().keyWindow()) return key;
  auto windows = ui::Application::shared().windows();
  return windows.empty() ? nullptr : windows.front();
}

}  // namespace

namespace UIViewControllerHUD {

std::shared_ptr<ui::ProgressHUD> HUD(const ui::ViewController& controller) {
  auto& kept = keptHUDs();
  auto found = kept.find(&controller);
  return found == kept.end() ? nullptr : found->second.hud;
}

void showHudInView(ui::ViewController& controller, const std::shared_ptr<ui::View>& view, const std::string& hint) {
  auto hud = ui::ProgressHUD::create(view);
  hud->setLabelText(hint);
  view->addSubview(hud);
  hud->show(true);
  // A controller not owned by a shared_ptr gives an expired entry, which the next use drops.
  keptHUDs()[&controller] = {controller.weak_from_this(), hud};
}

void hideHud(ui::ViewController& controller) {
  // Hiding leaves the entry in the map, so HUD still returns the overlay afterwards.
  if (auto hud = HUD(controller)) hud->hide(true);
}

void showHint(ui::ViewController& controller, const std::string& hint) { showHint(controller, hint, 0); }

// The screen is not used: the hint goes to the main window whichever screen asks.
void showHint(ui::ViewController&, const std::string& hint, double yOffset) { showHint(hint, yOffset); }

void showHint(const std::string& hint, double yOffset) {
  auto window = mainWindow();
  if (!window) return;
  auto hud = ui::ProgressHUD::showHUDAddedTo(window, true);
  // Touches go through the hint to the screen below.
  hud->setUserInteractionEnabled(false);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelText(hint);
  hud->setMargin(kHintMargin);
  const double shift = ui::Screen::main().bounds().size.height == 568 ? kHintOffsetOn568 : kHintOffset;
  // The caller's offset is added to the base shift and does not replace it.
  hud->setYOffset(shift + yOffset);
  // Nothing here keeps the hint, so it has to leave the window by itself, or hidden overlays would
  // pile up there.
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(true, kHintDuration);
}

}  // namespace UIViewControllerHUD
