#pragma once
// Recognises a number of taps in a row, counted by itself (a double tap waits up to 0.35
// seconds for its second tap, then fails). A touch that moves more than 10 points is no tap.

#include <memory>

#include "ui/GestureRecognizer.h"

namespace base {
class Timer;
}

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kMaximumTapInterval = 0.35;
  static constexpr double kAllowableMovement = 10;

  static std::shared_ptr<TapGestureRecognizer> create(int numberOfTapsRequired = 1);
  TapGestureRecognizer() = default;

  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }

 protected:
  void touchBegan(const Touch& touch) override;
  void touchMoved(const Touch& touch) override;
  void touchEnded(const Touch& touch) override;
  void touchCancelled(const Touch& touch) override;
  void reset() override;

 private:
  void stopWaiting();

  int tapsRequired_ = 1;
  int taps_ = 0;  // taps counted since the recogniser was reset
  Point start_;
  std::shared_ptr<base::Timer> wait_;
  std::shared_ptr<void> busy_;
};

}  // namespace ui
