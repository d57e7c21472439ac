/*
 * Tells a long press from a tap or a drag with a one-shot timer on the main run loop. The touch
 * down starts it, and lifting, cancelling, straying too far or a reset stops it. A touch that ends
 * while the state is still Possible therefore fails, and one that outlasts the timer goes on
 * through the continuous states.
 */
#include "ui/LongPressGestureRecognizer.h"

#include <cmath>

#include "base/RunLoop.h"
#include "ui/Touch.h"

namespace ui {

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::create(double minimumPressDuration) {
  auto recognizer = std::make_shared<LongPressGestureRecognizer>();
  recognizer->setMinimumPressDuration(minimumPressDuration);
  return recognizer;
}

void LongPressGestureRecognizer::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void LongPressGestureRecognizer::touchBegan(const Touch& touch) {
  if (state() != State::Possible) return;
  start_ = touch.location;
  // The weak pointer keeps a pending timer from holding the recognizer alive; if it has gone, the
  // timer does nothing.
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  timer_ = base::RunLoop::main().scheduleTimer(base::seconds(minimumDuration_), false, [weak] {
    auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
    if (!self) return;
    self->timer_.reset();
    if (self->state() == State::Possible) self->setState(State::Began);
  });
}

void LongPressGestureRecognizer::touchMoved(const Touch& touch) {
  if (state() == State::Possible) {
    // Measures the straight distance from the start, not the path travelled. With the default of
    // 10, a shift of 6 by 8 is exactly 10 and still allowed.
    if (std::hypot(touch.location.x - start_.x, touch.location.y - start_.y) > allowableMovement_) {
      stopTimer();
      setState(State::Failed);
    }
  } else if (state() == State::Began || state() == State::Changed) {
    // Once the press has begun, the distance no longer matters.
    setState(State::Changed);
  }
}

void LongPressGestureRecognizer::touchEnded(const Touch&) {
  stopTimer();
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Ended);
  } else if (state() == State::Possible) {
    setState(State::Failed);
  }
}

void LongPressGestureRecognizer::touchCancelled(const Touch&) {
  stopTimer();
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Cancelled);
  } else if (state() == State::Possible) {
    setState(State::Failed);
  }
}

void LongPressGestureRecognizer::reset() { stopTimer(); }

}  // namespace ui
