#include "ui/Keyboard.h"

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "ui/Screen.h"

namespace ui {

namespace {
struct State {
  bool shown = false;
  std::shared_ptr<base::Timer> didShow;
};
State& state() {
  static State s;
  return s;
}

base::Value userInfo(const Rect& end) {
  base::Value info = base::Value::object();
  info[Keyboard::kFrameEndKey] = {end.x(), end.y(), end.width(), end.height()};
  info[Keyboard::kDurationKey] = Keyboard::kAnimationDuration;
  info[Keyboard::kCurveKey] = Keyboard::kAnimationCurve;
  return info;
}
}  // namespace

Rect Keyboard::shownFrame() {
  Rect screen = Screen::main().bounds();
  return {0, screen.height() - kHeight, screen.width(), kHeight};
}

Rect Keyboard::hiddenFrame() {
  Rect screen = Screen::main().bounds();
  return {0, screen.height(), screen.width(), kHeight};
}

Rect Keyboard::frameEnd(const base::Value& info) {
  const auto& frame = base::member(info, kFrameEndKey);
  return {base::doubleValue(base::at(frame, 0)), base::doubleValue(base::at(frame, 1)),
          base::doubleValue(base::at(frame, 2)), base::doubleValue(base::at(frame, 3))};
}

void Keyboard::show() {
  auto& s = state();
  s.shown = true;
  auto& center = base::NotificationCenter::defaultCenter();
  auto info = userInfo(shownFrame());
  center.post(kWillChangeFrameNotification, nullptr, info);
  center.post(kWillShowNotification, nullptr, info);
  if (s.didShow) s.didShow->invalidate();
  s.didShow = base::RunLoop::main().scheduleTimer(base::seconds(kAnimationDuration), false, [info] {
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
  auto info = userInfo(hiddenFrame());
  center.post(kWillChangeFrameNotification, nullptr, info);
  center.post(kWillHideNotification, nullptr, info);
}

bool Keyboard::isShown() { return state().shown; }

void Keyboard::reset() {
  auto& s = state();
  s.shown = false;
  if (s.didShow) s.didShow->invalidate();
  s.didShow.reset();
}

}  // namespace ui
