#pragma once
// Recognises a finger held down for a minimum time without moving far: Began when the
// time is up, Changed as it moves, Ended when it lifts.

#include <memory>

#include "ui/GestureRecognizer.h"

namespace base {
class Timer;
}

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  static std::shared_ptr<LongPressGestureRecognizer> create(double minimumPressDuration = 0.5);
  LongPressGestureRecognizer() = default;

  double minimumPressDuration() const { return minimumDuration_; }
  void setMinimumPressDuration(double seconds) { minimumDuration_ = seconds; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double points) { allowableMovement_ = points; }

 protected:
  void touchBegan(const Touch& touch) override;
  void touchMoved(const Touch& touch) override;
  void touchEnded(const Touch& touch) override;
  void touchCancelled(const Touch& touch) override;
  void reset() override;
  bool isContinuous() const override { return true; }

 private:
  void stopTimer();

  double minimumDuration_ = 0.5;
  double allowableMovement_ = 10;
  Point start_;
  std::shared_ptr<base::Timer> timer_;
};

}  // namespace ui
