#pragma once
// Turns the touches on a view into a gesture (tap, long press, pan, swipe). Recognisers
// see touches before their view, the touched view's first and then those of the views it
// lies in. They compete: once one recognises, the others of the same touch fail, unless a
// delegate of either lets the two recognise together; one that would recognise after a
// rival has recognised fails instead. A recognition cancels the view's touches when the
// recogniser cancelsTouchesInView (the default). A recogniser that requires another to
// fail holds its recognition back until that one fails, and fails itself when that one
// recognises.

#include <memory>
#include <optional>
#include <vector>

#include "ui/Geometry.h"
#include "ui/TargetActions.h"

namespace ui {

class GestureRecognizerDelegate;
class View;
class Window;
struct Touch;

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  // Discrete gestures go from Possible to Ended (recognised) or Failed; continuous ones
  // through Began and Changed to Ended or Cancelled.
  enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };

  virtual ~GestureRecognizer();

  // Actions run on recognition (discrete) or on every state change after Possible (continuous).
  template <typename T, typename M>
  void addTarget(const std::shared_ptr<T>& target, M method) {
    actions_.add(target, method);
  }
  void addAction(std::function<void(GestureRecognizer&)> action) { actions_.add(std::move(action)); }
  void removeTarget(const void* target) { actions_.remove(target); }

  State state() const { return state_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  // Disabling a recogniser in the middle of a gesture cancels it.
  void setEnabled(bool enabled);
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);
  // Where the latest touch is, in `view`'s coordinates (window coordinates for nullptr).
  Point locationInView(const View* view) const;

 protected:
  GestureRecognizer() = default;
  virtual void touchBegan(const Touch&) {}
  virtual void touchMoved(const Touch&) {}
  virtual void touchEnded(const Touch&) {}
  virtual void touchCancelled(const Touch&) {}
  // Back to Possible for a new gesture: clear what the subclass remembers.
  virtual void reset() {}
  virtual bool isContinuous() const { return false; }
  // Moves to a new state with the arbitration described above.
  void setState(State state);

 private:
  friend class View;
  friend class Window;

  void deliver(const Touch& touch);
  // A recogniser this one depends on failed: recognise now if nothing else holds it back.
  void requirementFailed();
  bool requirementsFailed() const;
  bool isTerminal() const { return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed; }
  bool hasRecognized() const { return state_ == State::Began || state_ == State::Changed || state_ == State::Ended; }
  void resetIfTerminal();
  bool recognizesSimultaneouslyWith(GestureRecognizer& other);
  // The rivals of the touch under way lose to this recogniser's recognition.
  void failRivals();
  bool rivalHasRecognized();

  TargetActions<GestureRecognizer> actions_;
  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  State state_ = State::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
  std::vector<std::weak_ptr<GestureRecognizer>> dependents_;
  // The other recognisers the current touch went to; the window sets them as it begins.
  std::vector<std::weak_ptr<GestureRecognizer>> rivals_;
  std::optional<State> held_;  // a recognition waiting for the required recognisers to fail
  Point location_;
};

}  // namespace ui
