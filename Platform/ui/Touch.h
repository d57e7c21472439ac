#pragma once
// One finger on the screen during one touch sequence, as views and gesture recognisers see it.

#include <memory>

#include "ui/Geometry.h"

namespace ui {

class View;
class Window;

struct Touch {
  enum class Phase { Began, Moved, Ended, Cancelled };

  Phase phase = Phase::Began;
  Point location;            // in window coordinates
  Point previousLocation;    // in window coordinates
  int tapCount = 1;          // 2 for the second tap of a double tap
  double timestamp = 0;      // seconds on the run-loop clock
  std::weak_ptr<View> view;  // the view hit when the touch began
  std::weak_ptr<Window> window;

  // The location in `view`'s coordinates (window coordinates when `view` is null).
  Point locationIn(const View* view) const;
};

}  // namespace ui
