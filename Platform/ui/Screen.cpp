#include "ui/Screen.h"

namespace ui {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

void Screen::reset() {
  size_ = {375, 667};
  scale_ = 2;
}

}  // namespace ui
