#pragma once
// The phone's screen: its bounds in points and its scale. Tests set the bounds of the
// device they stand for (320×480, 320×568, 375×667, 414×736).

#include "ui/Geometry.h"

namespace ui {

class Screen {
 public:
  static Screen& main();

  Rect bounds() const { return {0, 0, size_.width, size_.height}; }
  // The bounds less the status bar across the top while the application shows it.
  Rect applicationFrame() const;
  static constexpr double kStatusBarHeight = 20;
  double scale() const { return scale_; }
  void setSize(Size size) { size_ = size; }
  void setScale(double scale) { scale_ = scale; }
  // Back to the default: 375×667 at scale 2.
  void reset();

 private:
  Screen() = default;
  Size size_{375, 667};
  double scale_ = 2;
};

}  // namespace ui
