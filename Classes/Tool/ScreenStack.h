#pragma once
// Leaving a screen only while it is still the one on top of its navigation stack, so a reply
// that comes after the user moved on moves nothing; and the screen beneath one.

#include <memory>

namespace ui {
class ViewController;
}

namespace ScreenStack {

// Pops `screen`, animated, when it is the top of its navigation stack; whether it did.
bool popIfOnTop(ui::ViewController& screen);
// The screen just beneath `screen` in its navigation stack; null when it stands in none or at the root.
std::shared_ptr<ui::ViewController> screenBeneath(const ui::ViewController& screen);

}  // namespace ScreenStack
