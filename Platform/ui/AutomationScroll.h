#pragma once
// Scrolling for the console and tests, beside the other automation of ui/Automation.h: a
// finger dragging a list.

#include "ui/Automation.h"

namespace ui {
class ScrollView;
}

namespace ui::automation {

// The scroll view scroll() drags: the frontmost visible one within reach that scrolls
// vertically (its content is taller than it, or it bounces vertically). Null when none.
std::shared_ptr<ScrollView> verticalScrollView();

// A finger dragging the frontmost visible scroll view within reach that scrolls vertically,
// so that its content moves up by `dy` points (down for a negative `dy`), lifted without a
// flick: the delegate hears the drag, and the offset ends within what the content allows.
Outcome scroll(double dy);
// The same finger, three quarters of a screen at a time (what stood at the bottom stays in
// view), down through the content and then back up, until a
// view within reach shows `text` (its text or accessibility label); a failure when none
// does. Lists build only the rows in view, so a row below the fold is found only this way.
Outcome scroll(const std::string& text);

}  // namespace ui::automation
