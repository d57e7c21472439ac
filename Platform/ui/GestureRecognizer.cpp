/*
 * Runs the state machine of a recogniser and settles its contest with others. deliver notes the
 * location and passes the touch to the subclass hooks; setState then refuses, holds back or
 * accepts a recognition, and an accepted one fails the rivals, sends the actions and informs the
 * dependents, in that order. A recogniser must be owned by a shared_ptr, because setState and the
 * dependency links need one.
 */
#include "ui/GestureRecognizer.h"

#include <algorithm>

#include "ui/GestureRecognizerDelegate.h"
#include "ui/Touch.h"
#include "ui/View.h"

namespace ui {

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled && (state_ == State::Began || state_ == State::Changed)) setState(State::Cancelled);
  if (!enabled) {
    held_.reset();
    // Passing through Failed, not straight to the reset, releases the recognisers that wait for
    // this one to fail.
    if (state_ == State::Possible) setState(State::Failed);
    resetIfTerminal();
  }
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
  if (!other || other.get() == this) return;
  requiredToFail_.push_back(other);
  other->dependents_.push_back(weak_from_this());
}

Point GestureRecognizer::locationInView(const View* view) const {
  if (!view) return location_;
  return view->convertPointFrom(location_, nullptr);
}

bool GestureRecognizer::requirementsFailed() const {
  for (const auto& weak : requiredToFail_) {
    auto other = weak.lock();
    // A requirement that is gone or disabled holds nothing back.
    if (other && other->state_ != State::Failed && other->isEnabled()) return false;
  }
  return true;
}

void GestureRecognizer::setState(State state) {
  // Keeps the recogniser alive if an action drops its last owner.
  auto keep = shared_from_this();
  bool recognising = state_ == State::Possible && (state == State::Began || state == State::Ended);
  if (recognising) {
    for (const auto& weak : requiredToFail_) {
      auto other = weak.lock();
      if (other && (other->state_ == State::Began || other->state_ == State::Changed || other->state_ == State::Ended)) {
        state = State::Failed;
        recognising = false;
        break;
      }
    }
  }
  if (recognising && !requirementsFailed()) {
    // The state stays Possible while the recognition waits; requirementFailed replays it later.
    held_ = state;
    return;
  }
  if (recognising) {
    auto delegate = delegate_.lock();
    // The delegate is not asked when a rival has already won.
    if (rivalHasRecognized() || (delegate && !delegate->gestureRecognizerShouldBegin(*this))) {
      state = State::Failed;
      recognising = false;
    }
  }
  held_.reset();
  state_ = state;
  if (recognising) failRivals();
  bool sendsAction = isContinuous() ? state != State::Failed && state != State::Possible : state == State::Ended;
  if (sendsAction) actions_.send(*this);

  // Iterates a copy, because the calls below can run actions that add dependents to the original
  // list.
  auto dependents = dependents_;
  for (const auto& weak : dependents) {
    auto other = weak.lock();
    if (!other) continue;
    if (state_ == State::Failed) {
      other->requirementFailed();
    } else if (recognising && other->state_ == State::Possible) {
      other->held_.reset();
      other->setState(State::Failed);
    }
  }
}

bool GestureRecognizer::recognizesSimultaneouslyWith(GestureRecognizer& other) {
  auto mine = delegate_.lock();
  if (mine && mine->shouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other)) return true;
  auto theirs = other.delegate_.lock();
  return theirs && theirs->shouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this);
}

bool GestureRecognizer::rivalHasRecognized() {
  for (const auto& weak : rivals_) {
    auto other = weak.lock();
    if (other && other->hasRecognized() && !recognizesSimultaneouslyWith(*other)) return true;
  }
  return false;
}

void GestureRecognizer::failRivals() {
  auto rivals = rivals_;
  for (const auto& weak : rivals) {
    auto other = weak.lock();
    if (!other || other->state_ != State::Possible || recognizesSimultaneouslyWith(*other)) continue;
    other->held_.reset();
    other->setState(State::Failed);
  }
}

void GestureRecognizer::requirementFailed() {
  // Runs for each requirement that fails, but acts only once none is left. The replay goes through
  // setState, so rivals and the delegate are judged at that moment.
  if (!held_ || state_ != State::Possible || !requirementsFailed()) return;
  State wanted = *held_;
  held_.reset();
  setState(wanted);
}

void GestureRecognizer::resetIfTerminal() {
  if (!isTerminal()) return;
  // Set directly, since setState would inform the dependents again.
  state_ = State::Possible;
  held_.reset();
  reset();
}

void GestureRecognizer::deliver(const Touch& touch) {
  location_ = touch.location;
  switch (touch.phase) {
    case Touch::Phase::Began: touchBegan(touch); break;
    case Touch::Phase::Moved: touchMoved(touch); break;
    case Touch::Phase::Ended: touchEnded(touch); break;
    case Touch::Phase::Cancelled: touchCancelled(touch); break;
  }
}

}  // namespace ui
