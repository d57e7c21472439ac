#pragma once
// A drag that starts at the left edge of the screen (within 20 points): the back swipe of
// navigation stacks.

#include <memory>

#include "ui/PanGestureRecognizer.h"

namespace ui {

class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
 public:
  static constexpr double kEdgeWidth = 20;

  static std::shared_ptr<ScreenEdgePanGestureRecognizer> create();
  ScreenEdgePanGestureRecognizer() = default;

 protected:
  void touchBegan(const Touch& touch) override;
};

}  // namespace ui
