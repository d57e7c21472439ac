#pragma once
// Day numbers, day tests, names and fixed-pattern texts of dates, worked out in the device's
// calendar, locale and time zone. Nothing is kept between calls, so any thread may call them.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Calendar.h"
#include "base/Date.h"

namespace NSDateCommon {

// A server or message time stamp: a value above 140 000 000 000 is milliseconds since 1970,
// anything else seconds.
base::Date dateWithTimeStamp(double timeStamp);
// Milliseconds since 1970 written without decimals ("1500000000000").
std::string timestamp(base::Date date);

// Year, month, day, hour, minute, second and weekday (1 = Sunday).
base::DateComponents allDateComponent(base::Date date);
// The local day number: seconds since 1970 plus the zone's offset at that instant, in whole days
// truncated toward zero.
std::int32_t dayIndexSince1970(base::Date date);
// Calendar days from the day of `other` to the day of `date`, negative when `date` is earlier;
// a 23- or 25-hour day at a daylight-saving change still counts as one. 0, logged, when a date
// is not finite.
std::int32_t dayIndexSinceDate(base::Date date, base::Date other);
// 0 today, -1 yesterday, 1 tomorrow.
std::int32_t dayIndexSinceNow(base::Date date);
// 00:00:00 of the date's day; none, logged, when the date is not finite.
std::optional<base::Date> dateAccurateToDay(base::Date date);
// The start of the date's hour; none, logged, when the date is not finite.
std::optional<base::Date> dateAccurateToHour(base::Date date);
// The date's hour and minute on 1 January 2014, seconds 0; none, logged, when the date is not
// finite.
std::optional<base::Date> dateRemoveYMD(base::Date date);
// The date moved on by the zone's offset from UTC at that instant.
base::Date changeZone(base::Date date);
// Whole years from the date to now (nothing taken off on the anniversary); 0 without a date.
std::int64_t age(std::optional<base::Date> date);

bool isToday(base::Date date);
// False, logged, when a date is not finite.
bool isSameDayWithDate(base::Date date, base::Date other);

// "星期日" to "星期六"; empty when the date is not finite.
std::string weekDayString(base::Date date);
// "一月" to "十二月"; empty when the date is not finite.
std::string monthString(base::Date date);
std::string stringWithDateFormat(base::Date date, const std::string& format);
// "yyyy-MM-dd HH:mm:ss".
std::string string(base::Date date);

}  // namespace NSDateCommon
