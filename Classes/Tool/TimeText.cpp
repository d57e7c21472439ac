#include "Tool/TimeText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/Calendar.h"
#include "base/Locale.h"

namespace TimeText {

namespace {

// Days since 1970-01-01 of a Gregorian date: whole calendar days, whatever the length of a
// day at a daylight-saving change.
std::int64_t dayNumber(const base::DateComponents& parts) {
  std::int64_t y = *parts.year;
  const std::int64_t m = *parts.month;
  const std::int64_t d = *parts.day;
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

constexpr std::array<const char*, 8> kWeekdays = {"",       "星期日", "星期一", "星期二",
                                                  "星期三", "星期四", "星期五", "星期六"};

}  // namespace

std::string stringWithDate(std::optional<base::Date> date) { return stringWithDate(date, base::Date::now()); }

std::string stringWithDate(std::optional<base::Date> date, base::Date now) {
  const base::Date when = date.value_or(now);
  if (!std::isfinite(when.timeIntervalSince1970())) return {};
  // One calendar for both dates: the texts are written from the parts, as the patterns
  // "HH:mm", " HH:mm" and "yy-M-d HH:mm" would write them.
  const base::Calendar calendar(base::Locale::current());
  const base::DateComponents day = calendar.components(when);
  const base::DateComponents today = calendar.components(now);
  if (!day.year || !day.month || !day.day || !today.year || !today.month || !today.day) return {};
  const std::int64_t days = dayNumber(day) - dayNumber(today);
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d", day.hour.value_or(0), day.minute.value_or(0));
  if (days == 0) return clock;
  if (days == -1) return std::string("昨天 ") + clock;
  const int weekday = day.weekday.value_or(0);
  if (days <= -2 && days >= -6 && weekday >= 1 && weekday <= 7)
    return std::string(kWeekdays[static_cast<std::size_t>(weekday)]) + " " + clock;
  char full[64];
  std::snprintf(full, sizeof full, "%02d-%d-%d %s", ((*day.year % 100) + 100) % 100, *day.month, *day.day, clock);
  return full;
}

}  // namespace TimeText
