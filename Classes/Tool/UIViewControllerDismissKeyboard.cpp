/*
 * Lets a tap on a screen's view end editing while the keyboard is up. One recogniser is made per
 * setup and shared by both keyboard observers, so hiding removes the very object that showing
 * added.
 */
#include "Tool/UIViewControllerDismissKeyboard.h"

#include <memory>

#include "base/NotificationCenter.h"
#include "ui/Keyboard.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace UIViewControllerDismissKeyboard {

void setupForDismissKeyboard(ui::ViewController& controller) {
  // The controller must already be owned by a shared_ptr; otherwise this pointer is empty and
  // neither the tap nor the observers do anything.
  std::weak_ptr<ui::ViewController> weak = controller.weak_from_this();
  auto tap = ui::TapGestureRecognizer::create();
  tap->addAction([weak](ui::GestureRecognizer&) {
    if (auto screen = weak.lock()) tapAnywhereToDismissKeyboard(*screen);
  });
  auto& center = base::NotificationCenter::defaultCenter();
  center.addObserver(weak, ui::Keyboard::kWillShowNotification, [weak, tap](const base::Notification&) {
    if (auto screen = weak.lock()) screen->view()->addGestureRecognizer(tap);
  });
  center.addObserver(weak, ui::Keyboard::kWillHideNotification, [weak, tap](const base::Notification&) {
    if (auto screen = weak.lock()) screen->view()->removeGestureRecognizer(tap);
  });
}

void tapAnywhereToDismissKeyboard(ui::ViewController& controller) { controller.view()->endEditing(true); }

}  // namespace UIViewControllerDismissKeyboard
