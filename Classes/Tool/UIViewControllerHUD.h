#pragma once
// Overlays any screen shows: a progress overlay the screen keeps (one at a time) and
// passing hints at the bottom half of the main window.

#include <memory>
#include <string>

namespace ui {
class ProgressHUD;
class View;
class ViewController;
}  // namespace ui

namespace UIViewControllerHUD {

// Hints sit this far below the centre: 200 points on a 568-point screen, 150 on others.
constexpr double kHintOffsetOn568 = 200;
constexpr double kHintOffset = 150;
constexpr double kHintDuration = 2;
constexpr double kHintMargin = 10;

// The overlay the screen keeps; nothing before showHudInView.
std::shared_ptr<ui::ProgressHUD> HUD(const ui::ViewController& controller);
// A new overlay with the hint over `view`, kept by the screen in place of the one before
// (which stays where it is).
void showHudInView(ui::ViewController& controller, const std::shared_ptr<ui::View>& view, const std::string& hint);
// Hides the kept overlay, animated, leaving it in its view.
void hideHud(ui::ViewController& controller);
// A text overlay on the main window that takes no touches, gone after 2 seconds.
void showHint(ui::ViewController& controller, const std::string& hint);
void showHint(ui::ViewController& controller, const std::string& hint, double yOffset);
// The same hint for a view that has no screen of its own to name.
void showHint(const std::string& hint, double yOffset = 0);

}  // namespace UIViewControllerHUD
