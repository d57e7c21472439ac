/*
 * Narrows the pan recognizer to drags that begin at the left edge, failing others before the pan
 * sees them.
 */
#include "ui/ScreenEdgePanGestureRecognizer.h"

#include "ui/Touch.h"

namespace ui {

std::shared_ptr<ScreenEdgePanGestureRecognizer> ScreenEdgePanGestureRecognizer::create() {
  return std::make_shared<ScreenEdgePanGestureRecognizer>();
}

void ScreenEdgePanGestureRecognizer::touchBegan(const Touch& touch) {
  // Exactly 20 still counts; once the recognizer has left Possible, further touches pass wherever
  // they land.
  if (state() == State::Possible && touch.location.x > kEdgeWidth) {
    setState(State::Failed);
    return;
  }
  PanGestureRecognizer::touchBegan(touch);
}

}  // namespace ui
