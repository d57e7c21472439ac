/*
 * Counts touches that start and end close together until the required number is reached.
 * touchEnded adds a tap and, while more are needed, starts a timer; the next touchBegan stops it,
 * or it fires and fails the gesture. Every handler does its work only in the Possible state.
 */
#include "ui/TapGestureRecognizer.h"

#include <cmath>

#include "base/Activity.h"
#include "base/RunLoop.h"
#include "ui/Application.h"
#include "ui/Touch.h"

namespace ui {

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create(int taps) {
  auto recognizer = std::make_shared<TapGestureRecognizer>();
  recognizer->setNumberOfTapsRequired(taps);
  return recognizer;
}

// The timer and the activity begun with it are let go together, however the wait ends.
void TapGestureRecognizer::stopWaiting() {
  if (wait_) wait_->invalidate();
  wait_.reset();
  busy_.reset();
}

void TapGestureRecognizer::touchBegan(const Touch& touch) {
  stopWaiting();
  if (state() != State::Possible) return;
  // The first touch has no earlier one to compare with; each later one must land within 10 points
  // of the previous touch's start.
  if (taps_ > 0 && std::hypot(touch.location.x - start_.x, touch.location.y - start_.y) > kAllowableMovement) {
    setState(State::Failed);
    return;
  }
  start_ = touch.location;
}

void TapGestureRecognizer::touchMoved(const Touch& touch) {
  if (state() != State::Possible) return;
  if (std::hypot(touch.location.x - start_.x, touch.location.y - start_.y) > kAllowableMovement)
    setState(State::Failed);
}

void TapGestureRecognizer::touchEnded(const Touch& touch) {
  if (state() != State::Possible) return;
  // A finger lifted away from where it came down did not tap.
  if (std::hypot(touch.location.x - start_.x, touch.location.y - start_.y) > kAllowableMovement) {
    setState(State::Failed);
    return;
  }
  // With two taps required, the first makes the count 1 and starts the wait, the second makes it 2
  // and ends the gesture.
  if (++taps_ >= tapsRequired_) {
    setState(State::Ended);
    return;
  }
  // Wait for the next tap; fail when it does not come in time.
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  busy_ = base::activity::begin(base::activity::Kind::Clock);
  wait_ = base::RunLoop::main().scheduleTimer(base::seconds(kMaximumTapInterval), false, [weak] {
    auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock());
    if (!self) return;
    self->stopWaiting();
    if (self->state() == State::Possible) self->setState(State::Failed);
  });
}

void TapGestureRecognizer::touchCancelled(const Touch&) {
  stopWaiting();
  if (state() == State::Possible) setState(State::Failed);
}

void TapGestureRecognizer::reset() {
  stopWaiting();
  taps_ = 0;
}

}  // namespace ui
