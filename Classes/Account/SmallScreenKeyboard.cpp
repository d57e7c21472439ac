/*
 * Shifts a screen's view up when the keyboard appears and back when it goes, driven by two
 * notifications that observe registers. Both handlers do nothing on other screen heights or before
 * the view is loaded.
 */
#include "Account/SmallScreenKeyboard.h"

#include "base/NotificationCenter.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace {

constexpr double kSmallScreenHeight = 480;
constexpr double kAnimation = 0.1;
constexpr double kBarBottom = 64;

// An exact match, not an upper limit: a height of 568 leaves everything in place.
bool isSmallScreen() { return ui::Screen::main().bounds().size.height == kSmallScreenHeight; }

}  // namespace

void SmallScreenKeyboard::observe(const std::shared_ptr<ui::ViewController>& screen) {
  auto& center = base::NotificationCenter::defaultCenter();
  // Held weakly, so that the observers do not keep the screen alive.
  std::weak_ptr<ui::ViewController> weak = screen;
  std::weak_ptr<void> owner = screen;
  center.addObserver(owner, ui::Keyboard::kWillShowNotification, [weak](const base::Notification&) {
    if (auto screen = weak.lock()) keyboardWillShow(*screen);
  });
  center.addObserver(owner, ui::Keyboard::kWillHideNotification, [weak](const base::Notification&) {
    if (auto screen = weak.lock()) keyboardWillHide(*screen);
  });
}

void SmallScreenKeyboard::keyboardWillShow(ui::ViewController& screen) {
  if (!isSmallScreen() || !screen.isViewLoaded()) return;
  auto navigation = screen.navigationController();
  auto view = screen.view();
  // The block holds the navigation controller and view themselves, not the screen reference, which
  // may not outlast this call. Without a navigation controller the view still moves.
  ui::View::animate(kAnimation, [navigation, view] {
    if (navigation) navigation->setNavigationBarHidden(true);
    auto frame = view->frame();
    frame.origin.y = 0;
    view->setFrame(frame);
  });
}

void SmallScreenKeyboard::keyboardWillHide(ui::ViewController& screen) {
  if (!isSmallScreen() || !screen.isViewLoaded()) return;
  auto navigation = screen.navigationController();
  auto view = screen.view();
  ui::View::animate(kAnimation, [navigation, view] {
    if (navigation) navigation->setNavigationBarHidden(false);
    const auto bounds = ui::Screen::main().bounds().size;
    // Sets the whole frame anew, not just its top: on the 480-point screen the view starts at 64
    // and is 416 high.
    view->setFrame({0, kBarBottom, bounds.width, bounds.height - kBarBottom});
  });
}
