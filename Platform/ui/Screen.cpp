/*
 * Holds the one shared screen and derives the application's area: 375×667 with the status bar
 * shown leaves 375×647 from y 20.
 */
#include "ui/Screen.h"

#include "ui/Application.h"

namespace ui {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

Rect Screen::applicationFrame() const {
  if (Application::shared().isStatusBarHidden()) return bounds();
  return {0, kStatusBarHeight, size_.width, size_.height - kStatusBarHeight};
}

void Screen::reset() {
  size_ = {375, 667};
  scale_ = 2;
}

}  // namespace ui
