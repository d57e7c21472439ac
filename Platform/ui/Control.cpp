/*
 * Follows one touch from begin to end or cancel and turns it into control events. tracking_ marks
 * a touch accepted while enabled, and the later handlers ignore touches without it. Highlighting
 * is updated before the events go out, so targets see the new state.
 */
#include "ui/Control.h"

#include "ui/InspectorLine.h"
#include "ui/Touch.h"

namespace ui {

Control::Control(Rect frame) : View(frame) {}

void Control::sendActionsForControlEvents(unsigned events) {
  // Holds the control until sending ends, since an action may drop its last other reference.
  auto keep = weak_from_this().lock();
  actions_.send(*this, events);
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  stateChanged();
}

void Control::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateChanged();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateChanged();
}

// Bits combine: disabled and selected gives 2 | 4 = 6.
unsigned Control::state() const {
  unsigned s = Normal;
  if (highlighted_) s |= Highlighted;
  if (!enabled_) s |= Disabled;
  if (selected_) s |= Selected;
  return s;
}

bool Control::inside(const Touch& touch) const {
  Point p = touch.locationIn(this);
  // Negative insets grow the bounds, so a control 100 wide still counts a finger at x = 160 as
  // inside.
  return bounds().insetBy(-kTrackingMargin, -kTrackingMargin).contains(p);
}

void Control::touchesBegan(const Touch& touch) {
  if (!enabled_) return;
  tracking_ = true;
  wasInside_ = true;
  setHighlighted(true);
  unsigned events = TouchDown;
  if (touch.tapCount > 1) events |= TouchDownRepeat;
  sendActionsForControlEvents(events);
}

void Control::touchesMoved(const Touch& touch) {
  if (!tracking_) return;
  bool now = inside(touch);
  unsigned events = now ? TouchDragInside : TouchDragOutside;
  // Crossing the edge adds to the drag event: leaving sends TouchDragOutside and TouchDragExit
  // together.
  if (now != wasInside_) events |= now ? TouchDragEnter : TouchDragExit;
  wasInside_ = now;
  setHighlighted(now);
  sendActionsForControlEvents(events);
}

void Control::touchesEnded(const Touch& touch) {
  if (!tracking_) return;
  tracking_ = false;
  bool now = inside(touch);
  setHighlighted(false);
  if (now) {
    // Spans both calls, because tapped() may already release the control.
    auto keep = weak_from_this().lock();
    tapped(touch);
    sendActionsForControlEvents(TouchUpInside);
  } else {
    sendActionsForControlEvents(TouchUpOutside);
  }
}

void Control::touchesCancelled(const Touch&) {
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(TouchCancel);
}

void Control::inspect(InspectorLine& line) const {
  if (selected_) line.state("selected");
  if (!enabled_) line.state("disabled");
}

}  // namespace ui
