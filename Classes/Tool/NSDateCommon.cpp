/*
 * Converts instants to calendar fields, day numbers, day tests and texts. Calendar work goes
 * through a calendar built for the current locale; a date it cannot split comes back with its
 * fields unset, so callers test a field before using the rest. Day starts are rebuilt from year,
 * month and day alone, while time stamps, dayIndexSince1970 and changeZone work by arithmetic on
 * seconds. Texts come from the calling thread's shared formatters.
 */
#include "Tool/NSDateCommon.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "Tool/NSDateFormatterCategory.h"
#include "base/Locale.h"
#include "base/Log.h"
#include "base/TimeZone.h"

namespace NSDateCommon {

namespace {

// The comparison is strict, so exactly this value still counts as seconds. For example
// 1500000000000 is divided to 1500000000, while 1500000000 passes through unchanged; both name the
// same instant.
constexpr double kMillisecondBound = 140000000000.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr std::string_view kNoCalendarDate = "the calendar cannot hold a date that is not finite";

// Made anew on each call, so no calendar outlives the locale it was built for.
base::Calendar currentCalendar() { return base::Calendar(base::Locale::current()); }

// One entry per failed operation: its name and the line of the statement that failed. The
// compiler's builtins rather than std::source_location, which clang 14 cannot build with
// this standard library.
void logFailure(std::string_view description, const char* function = __builtin_FUNCTION(),
                int line = __builtin_LINE()) {
  // As default arguments the two builtins are evaluated where logFailure is called, so the entry
  // names the caller and its line.
  base::logError() << function << " [Line " << line << "] exception:\n" << description;
}

// Casting a double outside the target range is undefined behaviour, so NaN becomes 0 and larger
// values are clamped first: 3e9 gives 2147483647. Infinities end at the same two limits.
std::int32_t toInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Leaves the time fields out when rebuilding the date. An unset year marks a date the calendar
// could not split; logging is left to the callers.
std::optional<base::Date> dayStart(const base::Calendar& calendar, base::Date date) {
  const base::DateComponents parts = calendar.components(date);
  if (!parts.year) return std::nullopt;
  return calendar.dateFromComponents({.year = parts.year, .month = parts.month, .day = parts.day});
}

}  // namespace

base::Date dateWithTimeStamp(double timeStamp) {
  return base::Date(timeStamp > kMillisecondBound ? timeStamp / 1000.0 : timeStamp);
}

std::string timestamp(base::Date date) {
  // The largest double needs 309 digits in this format, so 400 characters hold any value with its
  // sign and terminator.
  std::array<char, 400> text{};
  std::snprintf(text.data(), text.size(), "%.0f", date.timeIntervalSince1970() * 1000.0);
  return text.data();
}

base::DateComponents allDateComponent(base::Date date) {
  const base::DateComponents all = currentCalendar().components(date);
  return {.year = all.year, .month = all.month, .day = all.day, .hour = all.hour, .minute = all.minute,
          .second = all.second, .weekday = all.weekday};
}

// At an offset of 28800 seconds, 57600 seconds since 1970 is local midnight of 2 January: (57600 +
// 28800) / 86400 = 1. An unknown offset gives 0 without a log entry.
std::int32_t dayIndexSince1970(base::Date date) {
  const std::optional<double> offset = base::TimeZone::secondsFromGMT(date);
  if (!offset) return 0;
  return toInt32(std::trunc((date.timeIntervalSince1970() + *offset) / kSecondsPerDay));
}

// Compares day starts rather than the dates themselves, so 23:59 and 00:01 on the next day are one
// day apart. A 23-hour day gives 82800 / 86400 = 0.96 and a 25-hour day 1.04; both round to 1.
std::int32_t dayIndexSinceDate(base::Date date, base::Date other) {
  const base::Calendar calendar = currentCalendar();
  const std::optional<base::Date> start = dayStart(calendar, date);
  const std::optional<base::Date> otherStart = dayStart(calendar, other);
  if (!start || !otherStart) {
    logFailure(kNoCalendarDate);
    return 0;
  }
  // Rounded, not truncated, so days made short or long by daylight saving count as whole ones.
  return toInt32(std::nearbyint(start->timeIntervalSince(*otherStart) / kSecondsPerDay));
}

std::int32_t dayIndexSinceNow(base::Date date) { return dayIndexSinceDate(date, base::Date::now()); }

std::optional<base::Date> dateAccurateToDay(base::Date date) {
  std::optional<base::Date> start = dayStart(currentCalendar(), date);
  if (!start) logFailure(kNoCalendarDate);
  return start;
}

std::optional<base::Date> dateAccurateToHour(base::Date date) {
  const base::Calendar calendar = currentCalendar();
  const base::DateComponents parts = calendar.components(date);
  if (!parts.year) {
    logFailure(kNoCalendarDate);
    return std::nullopt;
  }
  // Minute and second stay unset, so 14:37:20 becomes 14:00:00.
  return calendar.dateFromComponents({.year = parts.year, .month = parts.month, .day = parts.day, .hour = parts.hour});
}

std::optional<base::Date> dateRemoveYMD(base::Date date) {
  const base::Calendar calendar = currentCalendar();
  const base::DateComponents parts = calendar.components(date);
  if (!parts.hour) {
    logFailure(kNoCalendarDate);
    return std::nullopt;
  }
  // Putting every time on the same day makes times of day comparable: 09:30 taken from two
  // different days gives equal results.
  return calendar.dateFromComponents({.year = 2014, .hour = parts.hour, .minute = parts.minute});
}

// The result is a shifted instant, so applying this twice adds the offset twice. An unknown offset
// leaves the date as it is.
base::Date changeZone(base::Date date) {
  return date.addingTimeInterval(base::TimeZone::secondsFromGMT(date).value_or(0));
}

std::int64_t age(std::optional<base::Date> date) {
  if (!date) return 0;
  const base::DateComponents born = allDateComponent(*date);
  const base::DateComponents today = allDateComponent(base::Date::now());
  if (!born.year || !today.year) return 0;
  std::int64_t years = std::int64_t{*today.year} - *born.year;
  // The year difference counts one too many until the birthday is reached: born 20 May 2000, 19
  // May 2024 gives 24 - 1 = 23 and 20 May gives 24. A birth date later than today gives a negative
  // number.
  if (*today.month < *born.month || (*today.month == *born.month && *today.day < *born.day)) --years;
  return years;
}

bool isToday(base::Date date) {
  const base::Calendar calendar = currentCalendar();
  const base::DateComponents day = calendar.components(date);
  const base::DateComponents today = calendar.components(base::Date::now());
  return day.year && day.year == today.year && day.month == today.month && day.day == today.day;
}

bool isSameDayWithDate(base::Date date, base::Date other) {
  const base::Calendar calendar = currentCalendar();
  const base::DateComponents day = calendar.components(date);
  const base::DateComponents otherDay = calendar.components(other);
  // Unset optionals compare equal, so without this test two dates that are not finite would count
  // as the same day.
  if (!day.year || !otherDay.year) {
    logFailure(kNoCalendarDate);
    return false;
  }
  return day.year == otherDay.year && day.month == otherDay.month && day.day == otherDay.day;
}

std::string weekDayString(base::Date date) {
  // Slot 0 is a filler, so the calendar's weekday numbers index the table directly: 1 is Sunday, 7
  // is Saturday.
  static constexpr std::array<const char*, 8> kNames = {"", "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  const std::optional<int> weekday = allDateComponent(date).weekday;
  if (!weekday || *weekday < 0 || *weekday >= static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<std::size_t>(*weekday)];
}

std::string monthString(base::Date date) {
  // Slot 0 is again a filler, so month 12 reads the last of the 13 slots.
  static constexpr std::array<const char*, 13> kNames = {"",     "一月", "二月", "三月", "四月",   "五月",  "六月",
                                                         "七月", "八月", "九月", "十月", "十一月", "十二月"};
  const std::optional<int> month = allDateComponent(date).month;
  if (!month || *month < 0 || *month >= static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<std::size_t>(*month)];
}

std::string stringWithDateFormat(base::Date date, const std::string& format) {
  // The shared formatter is used up within this statement, because its reference is valid only
  // until the thread's next request.
  return NSDateFormatterCategory::sharedDateFormatterWithFormat(format).stringFromDate(date);
}

std::string string(base::Date date) { return stringWithDateFormat(date, "yyyy-MM-dd HH:mm:ss"); }

}  // namespace NSDateCommon
