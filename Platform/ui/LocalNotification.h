#pragma once
// A notice the application schedules for the system to show later (or now).

#include <optional>
#include <string>

#include "base/Value.h"

namespace ui {

struct LocalNotification {
  static constexpr const char* kDefaultSoundName = "default";

  std::optional<double> fireDate;  // seconds since 1970; nothing: at once
  std::string timeZone;            // empty: the device's default time zone
  std::string alertBody;
  std::string alertAction;
  std::string soundName;
  int applicationIconBadgeNumber = 0;
  base::Value userInfo;
};

}  // namespace ui
