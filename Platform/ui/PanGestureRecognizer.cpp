/*
 * Follows a touch as a drag, keeping its points and velocity in window coordinates and turning
 * them into a view's directions when asked. touchBegan() sets the start, touchMoved() updates the
 * point and velocity and moves the state on, and the end or cancel call closes the gesture.
 */
#include "ui/PanGestureRecognizer.h"

#include <cmath>

#include "ui/Touch.h"
#include "ui/View.h"

namespace ui {

namespace {
// A direction in window coordinates turned into `view`'s coordinates (no translation).
Point direction(Point d, const View* view) {
  if (!view) return d;
  // Subtracting the converted zero point cancels the view's position. For an unscaled view at (50,
  // 100), (10, 0) becomes (-40, -100) and zero becomes (-50, -100), which leaves (10, 0).
  Point origin = view->convertPointFrom({0, 0}, nullptr);
  Point end = view->convertPointFrom(d, nullptr);
  return {end.x - origin.x, end.y - origin.y};
}
}  // namespace

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create() { return std::make_shared<PanGestureRecognizer>(); }

Point PanGestureRecognizer::translationInView(const View* view) const {
  return direction({current_.x - start_.x, current_.y - start_.y}, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
  // Moves the start so that the current point sits at `translation` from it.
  Point inWindow = translation;
  if (view) {
    Point origin = view->convertPointTo({0, 0}, nullptr);
    Point end = view->convertPointTo(translation, nullptr);
    inWindow = {end.x - origin.x, end.y - origin.y};
  }
  // With the current x at 130 and a translation of 20, the start becomes 110; later moves add to
  // that.
  start_ = {current_.x - inWindow.x, current_.y - inWindow.y};
}

Point PanGestureRecognizer::velocityInView(const View* view) const { return direction(velocity_, view); }

void PanGestureRecognizer::touchBegan(const Touch& touch) {
  if (state() != State::Possible) return;
  start_ = current_ = touch.location;
  velocity_ = {};
  lastTime_ = touch.timestamp;
}

void PanGestureRecognizer::touchMoved(const Touch& touch) {
  double dt = touch.timestamp - lastTime_;
  // Needs the old current_ and lastTime_, so it runs before they are updated. Going from x 100 to
  // 108 in 0.02 seconds gives 400 points per second; two events with the same time keep the
  // earlier velocity.
  if (dt > 0) velocity_ = {(touch.location.x - current_.x) / dt, (touch.location.y - current_.y) / dt};
  lastTime_ = touch.timestamp;
  current_ = touch.location;
  if (state() == State::Possible) {
    // The distance is a straight line, so 6 across and 8 down is enough. The start stays put, so
    // the first translation reported includes these points.
    if (std::hypot(current_.x - start_.x, current_.y - start_.y) >= kMinimumDistance) setState(State::Began);
  } else if (state() == State::Began || state() == State::Changed) {
    setState(State::Changed);
  }
}

void PanGestureRecognizer::touchEnded(const Touch& touch) {
  current_ = touch.location;
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Ended);
  } else if (state() == State::Possible) {
    // A finger that lifts before the minimum distance made no drag.
    setState(State::Failed);
  }
}

void PanGestureRecognizer::touchCancelled(const Touch&) {
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Cancelled);
  } else if (state() == State::Possible) {
    setState(State::Failed);
  }
}

void PanGestureRecognizer::reset() {
  start_ = current_ = velocity_ = {};
  lastTime_ = 0;
}

}  // namespace ui
