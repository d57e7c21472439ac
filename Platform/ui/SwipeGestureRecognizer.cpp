/*
 * Judges a stroke from its starting point on each move and once more at the end. It can end during
 * a move, before the finger lifts; once the state leaves Possible, later touches change nothing
 * here.
 */
#include "ui/SwipeGestureRecognizer.h"

#include <cmath>

#include "ui/Touch.h"

namespace ui {

std::shared_ptr<SwipeGestureRecognizer> SwipeGestureRecognizer::create(unsigned directions) {
  auto recognizer = std::make_shared<SwipeGestureRecognizer>();
  recognizer->setDirection(directions);
  return recognizer;
}

void SwipeGestureRecognizer::touchBegan(const Touch& touch) {
  if (state() != State::Possible) return;
  start_ = touch.location;
  startTime_ = touch.timestamp;
}

void SwipeGestureRecognizer::judge(const Touch& touch, bool final) {
  if (state() != State::Possible) return;
  double dx = touch.location.x - start_.x, dy = touch.location.y - start_.y;
  // Time is checked first, so a stroke that is long enough but too slow fails.
  if (touch.timestamp - startTime_ > kMaximumDuration) {
    setState(State::Failed);
    return;
  }
  unsigned along = 0;
  double distance = 0, across = 0;
  if (std::fabs(dx) >= std::fabs(dy)) {
    along = dx >= 0 ? Right : Left;
    distance = std::fabs(dx);
    across = std::fabs(dy);
  } else {
    along = dy >= 0 ? Down : Up;
    distance = std::fabs(dy);
    across = std::fabs(dx);
  }
  // A move of 60 right and 20 down passes, since 20 is within 30. With 40 down it stays undecided
  // while moving and fails if it ends so.
  bool straight = across <= distance / 2;
  if (distance >= kMinimumDistance && straight && (directions_ & along)) {
    setState(State::Ended);
  } else if (final || (distance >= kMinimumDistance && !(directions_ & along))) {
    setState(State::Failed);
  }
}

void SwipeGestureRecognizer::touchMoved(const Touch& touch) { judge(touch, false); }
void SwipeGestureRecognizer::touchEnded(const Touch& touch) { judge(touch, true); }

void SwipeGestureRecognizer::touchCancelled(const Touch&) {
  if (state() == State::Possible) setState(State::Failed);
}

}  // namespace ui
