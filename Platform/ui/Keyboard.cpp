/*
 * Keeps one keyboard state for the whole process and announces its changes through notifications
 * that carry a begin and an end frame. Both frames are worked out from the screen's bounds and the
 * current height, so a frame must be read before the height it depends on changes. show() posts
 * its first notifications at once and leaves did-show to a timer, which hide() and reset() cancel.
 */
#include "ui/Keyboard.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "ui/Screen.h"

namespace ui {

namespace {
struct State {
  bool shown = false;
  double height = Keyboard::kHeight;
  std::shared_ptr<base::Timer> didShow;
};
State& state() {
  static State s;
  return s;
}

base::Value frameValue(const Rect& frame) { return {frame.x(), frame.y(), frame.width(), frame.height()}; }

// Reads the four numbers by position, so the order must stay the one frameValue() writes.
Rect frameIn(const base::Value& info, const char* key) {
  const auto& frame = base::member(info, key);
  return {base::doubleValue(base::at(frame, 0)), base::doubleValue(base::at(frame, 1)),
          base::doubleValue(base::at(frame, 2)), base::doubleValue(base::at(frame, 3))};
}

base::Value userInfo(const Rect& begin, const Rect& end) {
  base::Value info = base::Value::object();
  info[Keyboard::kFrameBeginKey] = frameValue(begin);
  info[Keyboard::kFrameEndKey] = frameValue(end);
  info[Keyboard::kDurationKey] = Keyboard::kAnimationDuration;
  info[Keyboard::kCurveKey] = Keyboard::kAnimationCurve;
  return info;
}
}  // namespace

Rect Keyboard::shownFrame() {
  Rect screen = Screen::main().bounds();
  const double h = state().height;
  // On a screen of 320 by 480 with a height of 216 this gives (0,264,320,216).
  return {0, screen.height() - h, screen.width(), h};
}

Rect Keyboard::hiddenFrame() {
  Rect screen = Screen::main().bounds();
  return {0, screen.height(), screen.width(), state().height};
}

Rect Keyboard::frameBegin(const base::Value& info) { return frameIn(info, kFrameBeginKey); }

Rect Keyboard::frameEnd(const base::Value& info) { return frameIn(info, kFrameEndKey); }

double Keyboard::height() { return state().height; }

void Keyboard::setHeight(double height) {
  auto& s = state();
  // Clamped before the comparison, so a negative height while the height is already 0 counts as no
  // change and posts nothing.
  height = std::max(0.0, height);
  if (height == s.height) return;
  // Taken before the assignment, because shownFrame() reads the height from the shared state.
  const Rect before = shownFrame();
  s.height = height;
  // While hidden, the new height is kept without a notification and used by the next show().
  if (!s.shown) return;
  base::NotificationCenter::defaultCenter().post(kWillChangeFrameNotification, nullptr,
                                                 userInfo(before, shownFrame()));
}

void Keyboard::show() {
  auto& s = state();
  // Focus moving from one input to another keeps the keyboard where it stands.
  const Rect begin = s.shown ? shownFrame() : hiddenFrame();
  // Set after the begin frame is chosen, which depends on the old flag, and before the posts, so
  // observers that ask isShown() get true.
  s.shown = true;
  auto& center = base::NotificationCenter::defaultCenter();
  // When the keyboard already stands, begin and end are equal, and the notifications still go out.
  auto info = userInfo(begin, shownFrame());
  center.post(kWillChangeFrameNotification, nullptr, info);
  center.post(kWillShowNotification, nullptr, info);
  // A second show() within the 0.25 seconds restarts the wait, so one did-show follows instead of
  // two.
  if (s.didShow) s.didShow->invalidate();
  s.didShow = base::RunLoop::main().scheduleTimer(base::seconds(kAnimationDuration), false, [info] {
    // Checked again on firing: a hide() that runs during the posts above comes before this timer
    // is scheduled and can't cancel it.
    if (state().shown) base::NotificationCenter::defaultCenter().post(kDidShowNotification, nullptr, info);
  });
}

void Keyboard::hide() {
  auto& s = state();
  if (!s.shown) return;
  s.shown = false;
  if (s.didShow) s.didShow->invalidate();
  s.didShow.reset();
  auto& center = base::NotificationCenter::defaultCenter();
  auto info = userInfo(shownFrame(), hiddenFrame());
  center.post(kWillChangeFrameNotification, nullptr, info);
  center.post(kWillHideNotification, nullptr, info);
}

bool Keyboard::isShown() { return state().shown; }

// Posts nothing, so observers are not told that a standing keyboard has gone.
void Keyboard::reset() {
  auto& s = state();
  s.shown = false;
  s.height = kHeight;
  if (s.didShow) s.didShow->invalidate();
  s.didShow.reset();
}

}  // namespace ui
