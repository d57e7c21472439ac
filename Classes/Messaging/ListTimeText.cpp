/*
 * Picks a date format by how many days the date lies from today, testing the nearest days first.
 */
#include "Messaging/ListTimeText.h"

#include "Tool/NSDateCommon.h"

namespace {

constexpr const char* kToday = "HH:mm";
constexpr const char* kYesterday = "昨天 HH:mm";
constexpr const char* kThisWeek = " HH:mm";
constexpr const char* kFullDate = "yyyy-MM-dd HH:mm";
constexpr int kYesterdayIndex = -1;
// Six days back is the limit because the seventh would bear the same weekday name as today.
constexpr int kLastWeekdayIndex = -6;

}  // namespace

namespace ListTimeText {

std::string stringWithDate(std::optional<base::Date> date) {
  const base::Date shown = date.value_or(base::Date::now());
  if (NSDateCommon::isToday(shown)) return NSDateCommon::stringWithDateFormat(shown, kToday);
  const int index = NSDateCommon::dayIndexSinceNow(shown);
  if (index == kYesterdayIndex) return NSDateCommon::stringWithDateFormat(shown, kYesterday);
  // Indexes -2 to -6 pass. An index of 1, tomorrow, fails the first test and -7 the second, so
  // both get the full date.
  if (index < kYesterdayIndex && index >= kLastWeekdayIndex)
    return NSDateCommon::weekDayString(shown) + NSDateCommon::stringWithDateFormat(shown, kThisWeek);
  // Older than six days, and any later day: a day after today is no "yesterday".
  return NSDateCommon::stringWithDateFormat(shown, kFullDate);
}

std::string stringWithTimestamp(std::int64_t timestamp) {
  return stringWithDate(NSDateCommon::dateWithTimeStamp(static_cast<double>(timestamp)));
}

}  // namespace ListTimeText
