#pragma once
// Recognises a drag: Began once the finger has moved 10 points, Changed as it moves on,
// Ended when it lifts. Reports the translation from the start and the latest velocity.

#include <memory>

#include "ui/GestureRecognizer.h"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kMinimumDistance = 10;

  static std::shared_ptr<PanGestureRecognizer> create();
  PanGestureRecognizer() = default;

  // In `view`'s coordinate directions (window directions for nullptr).
  Point translationInView(const View* view) const;
  void setTranslation(Point translation, const View* view);
  // Points per second over the latest move.
  Point velocityInView(const View* view) const;

 protected:
  void touchBegan(const Touch& touch) override;
  void touchMoved(const Touch& touch) override;
  void touchEnded(const Touch& touch) override;
  void touchCancelled(const Touch& touch) override;
  void reset() override;
  bool isContinuous() const override { return true; }

 private:
  Point start_;
  Point current_;
  Point velocity_;
  double lastTime_ = 0;
};

}  // namespace ui
