#pragma once
// The process's time zone, which every calendar and formatter made without a zone uses, and
// a zone's offset from UTC at an instant.

#include <optional>
#include <string>

#include "base/Date.h"

namespace base {

class TimeZone {
 public:
  // The identifier of the process's zone ("Asia/Shanghai"); taken from TZ until set.
  static std::string defaultIdentifier();
  // Makes the zone named by `identifier` the process's; refuses (false, zone unchanged) an
  // unknown identifier.
  static bool setDefault(const std::string& identifier);
  // Seconds the zone is ahead of UTC at `date`, daylight saving included; the process's zone
  // when `identifier` is empty. None for an unknown zone or a date that is not finite.
  static std::optional<double> secondsFromGMT(Date date, const std::string& identifier = {});
};

}  // namespace base
