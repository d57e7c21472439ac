#pragma once
// Asked whether a gesture recogniser may start, and whether it sees a touch at all.

namespace ui {

class GestureRecognizer;
struct Touch;

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
};

}  // namespace ui
