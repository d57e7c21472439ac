#pragma once
// Recognises a quick stroke of at least 50 points in one of the allowed directions,
// finished within half a second and keeping mostly straight.

#include <memory>

#include "ui/GestureRecognizer.h"

namespace ui {

class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  enum Direction : unsigned { Right = 1, Left = 2, Up = 4, Down = 8 };
  static constexpr double kMinimumDistance = 50;
  static constexpr double kMaximumDuration = 0.5;

  static std::shared_ptr<SwipeGestureRecognizer> create(unsigned directions = Right);
  SwipeGestureRecognizer() = default;

  unsigned direction() const { return directions_; }
  void setDirection(unsigned directions) { directions_ = directions; }

 protected:
  void touchBegan(const Touch& touch) override;
  void touchMoved(const Touch& touch) override;
  void touchEnded(const Touch& touch) override;
  void touchCancelled(const Touch& touch) override;

 private:
  // Recognised, failed, or still undecided for the stroke so far.
  void judge(const Touch& touch, bool final);

  unsigned directions_ = Right;
  Point start_;
  double startTime_ = 0;
};

}  // namespace ui
