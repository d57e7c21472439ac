#pragma once
// Keeps the fields of the registration and recovery screens above the keyboard on the
// small (480-point) screen: while the keyboard shows, the navigation bar hides and the
// screen's view moves to the top; when it hides, both come back. Other screens stay put.

#include <memory>

namespace ui {
class ViewController;
}

class SmallScreenKeyboard {
 public:
  // Observes the keyboard for `screen` as long as the screen lives.
  static void observe(const std::shared_ptr<ui::ViewController>& screen);

  static void keyboardWillShow(ui::ViewController& screen);
  static void keyboardWillHide(ui::ViewController& screen);
};
