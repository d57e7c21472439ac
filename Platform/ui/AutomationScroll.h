#pragma once
// Scrolling for the console and tests, beside the other automation of ui/Automation.h: a
// finger dragging a list.

#include "ui/Automation.h"

namespace ui::automation {

// A finger dragging the frontmost visible scroll view within reach that scrolls vertically,
// so that its content moves up by `dy` points (down for a negative `dy`), lifted without a
// flick: the delegate hears the drag, and the offset ends within what the content allows.
Outcome scroll(double dy);

}  // namespace ui::automation
