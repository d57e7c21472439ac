#pragma once
// Asked whether a gesture recogniser may start, whether it sees a touch at all, and whether
// it may recognise together with another recogniser of the same touch.

namespace ui {

class GestureRecognizer;
struct Touch;

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
  // By default only one recogniser of a touch recognises; either one's delegate saying yes
  // lets both.
  virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&, GestureRecognizer&) {
    return false;
  }
};

}  // namespace ui
