#pragma once
// The on-screen keyboard: a panel at the bottom of the screen (216 points high unless an
// input method makes it taller or lower), shown while a text input is first responder.
// Observers hear of it through the notifications below, whose user info holds
// "frameBegin" and "frameEnd" ([x, y, width, height] in screen points: where it stood
// and where it goes), "duration" (seconds) and "curve".

#include "base/Value.h"
#include "ui/Geometry.h"

namespace ui {

class Keyboard {
 public:
  static constexpr const char* kWillShowNotification = "ui.KeyboardWillShow";
  static constexpr const char* kDidShowNotification = "ui.KeyboardDidShow";
  static constexpr const char* kWillHideNotification = "ui.KeyboardWillHide";
  static constexpr const char* kWillChangeFrameNotification = "ui.KeyboardWillChangeFrame";
  static constexpr const char* kFrameBeginKey = "frameBegin";
  static constexpr const char* kFrameEndKey = "frameEnd";
  static constexpr const char* kDurationKey = "duration";
  static constexpr const char* kCurveKey = "curve";
  static constexpr double kHeight = 216;
  static constexpr double kAnimationDuration = 0.25;
  static constexpr int kAnimationCurve = 7;

  // Where the keyboard stands when shown, and where it goes when hidden (below the screen).
  static Rect shownFrame();
  static Rect hiddenFrame();
  // The begin and end frames in a notification's user info.
  static Rect frameBegin(const base::Value& userInfo);
  static Rect frameEnd(const base::Value& userInfo);

  // The height of the shown panel; another input method changes it while the keyboard
  // stands, which posts will-change-frame from the old frame to the new one.
  static double height();
  static void setHeight(double height);

  // Posts will-change-frame and will-show at once and did-show once the keyboard has slid in.
  static void show();
  // Posts will-change-frame and will-hide.
  static void hide();
  static bool isShown();
  // Hidden, at the default height.
  static void reset();
};

}  // namespace ui
