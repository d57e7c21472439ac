#include "Tool/TimeText.h"

#include <cmath>

#include "Tool/NSDateCommon.h"

namespace TimeText {

std::string stringWithDate(std::optional<base::Date> date) {
  const base::Date when = date.value_or(base::Date::now());
  if (!std::isfinite(when.timeIntervalSince1970())) return {};
  const std::int32_t days = NSDateCommon::dayIndexSinceNow(when);
  if (days == 0) return NSDateCommon::stringWithDateFormat(when, "HH:mm");
  if (days == -1) return NSDateCommon::stringWithDateFormat(when, "昨天 HH:mm");
  if (days <= -2 && days >= -6)
    return NSDateCommon::weekDayString(when) + NSDateCommon::stringWithDateFormat(when, " HH:mm");
  return NSDateCommon::stringWithDateFormat(when, "yy-M-d HH:mm");
}

}  // namespace TimeText
