/*
 * Holds one on/off value that a tap flips before the action is sent, so listeners read the new
 * state.
 */
#include "ui/Switch.h"

#include "ui/InspectorLine.h"

namespace ui {

std::shared_ptr<Switch> Switch::create(Rect frame) { return std::make_shared<Switch>(frame); }

Switch::Switch(Rect frame) : Control({frame.origin, {51, 31}}) {}

// Only the origin is taken; the size stays fixed.
void Switch::setFrame(const Rect& frame) { Control::setFrame({frame.origin, {51, 31}}); }

void Switch::setOn(bool on, bool) { on_ = on; }

void Switch::tapped(const Touch&) {
  on_ = !on_;
  sendActionsForControlEvents(ValueChanged);
}

void Switch::inspect(InspectorLine& line) const {
  line.state(on_ ? "on" : "off");
  Control::inspect(line);
}

}  // namespace ui
