#pragma once
// The application's short messages as progress overlays: results that go by themselves
// after 0.7 seconds, and waiting overlays that stay until the caller hides them. A nil
// view means the application's last window.

#include <memory>
#include <string>

namespace ui {
class ProgressHUD;
class View;
}  // namespace ui

class HudHelper {
 public:
  static constexpr double kResultDuration = 0.7;

  // The text under the icon of the name, hidden and removed 0.7 seconds later.
  static void show(const std::string& text, const std::string& icon, std::shared_ptr<ui::View> view);
  static void showSuccess(const std::string& success, std::shared_ptr<ui::View> view = nullptr);
  static void showError(const std::string& error, std::shared_ptr<ui::View> view = nullptr);
  // A spinner with the text, dimming the screen, until hideHUD.
  static std::shared_ptr<ui::ProgressHUD> showMessage(const std::string& message,
                                                      std::shared_ptr<ui::View> view = nullptr);
  // A spinner without text, until hidden.
  static std::shared_ptr<ui::ProgressHUD> showMessageWaitetoView(std::shared_ptr<ui::View> view = nullptr);
  // Hides and removes the topmost overlay of the view; nothing when it has none.
  static void hideHUDForView(std::shared_ptr<ui::View> view);
  static void hideHUD();
  // Hides and removes, at once, every overlay standing on the application's windows: those that
  // wait for an answer when no answer of the session will come any more (its end).
  static void hideAllHUDs();
};
