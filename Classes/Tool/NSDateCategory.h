#pragma once
// The time texts of chat rows, conversation lists and feeds, date arithmetic in fixed-length
// units, and calendar tests and parts of dates in the device's calendar, locale and time zone.
// Nothing is kept between calls, so any thread may call them; "now" is read once per call.
// The relative texts come from the strings table (keys "NSDateCategory.text1" to "text14").

#include <cstdint>
#include <optional>
#include <string>

#include "base/Calendar.h"
#include "base/Date.h"

namespace NSDateCategory {

// The time-stamp rule of NSDateCommon::dateWithTimeStamp: above 140 000 000 000 is milliseconds.
base::Date dateWithTimeIntervalInMilliSecondSince1970(double timeStamp);
// The time stamp as a date, written by formattedTime.
std::string formattedTimeFromTimeInterval(std::int64_t timeStamp);
// Seconds since 1970 times 1000, fraction kept.
double timeIntervalSince1970InMilliSecond(base::Date date);

// The time row of a chat: by whole hours h from the start of today, "HH:mm" (0 <= h <= 24), the
// yesterday pattern (-24 <= h <= -1) or "yyyy-MM-dd HH:mm"; a 12-hour locale takes the table's
// pattern for night, morning, afternoon or evening instead of "HH:mm".
std::string formattedTime(base::Date date);
// "Just now", minutes, hours, days ago, the day in the year, or years ago. Counts are written
// in whole units. Empty for a date that is not finite.
std::string timeIntervalDescription(base::Date date);
// The time of day with the morning/afternoon marker, preceded by "yesterday", the weekday
// (within a week) or the full day. Empty for a date that is not finite.
std::string minuteDescription(base::Date date);
// "Just now", minutes or hours ago (under six hours), then today's or yesterday's time, or the
// full day and time. Empty for a date that is not finite.
std::string formattedDateDescription(base::Date date);

// Days here are fixed 86 400 seconds, not calendar days.
base::Date dateWithDaysFromNow(std::int64_t days);
base::Date dateWithDaysBeforeNow(std::int64_t days);
base::Date dateTomorrow();
base::Date dateYesterday();
base::Date dateWithHoursFromNow(std::int64_t hours);
base::Date dateWithHoursBeforeNow(std::int64_t hours);
base::Date dateWithMinutesFromNow(std::int64_t minutes);
base::Date dateWithMinutesBeforeNow(std::int64_t minutes);

base::Date dateByAddingDays(base::Date date, std::int64_t days);
base::Date dateBySubtractingDays(base::Date date, std::int64_t days);
base::Date dateByAddingHours(base::Date date, std::int64_t hours);
base::Date dateBySubtractingHours(base::Date date, std::int64_t hours);
base::Date dateByAddingMinutes(base::Date date, std::int64_t minutes);
base::Date dateBySubtractingMinutes(base::Date date, std::int64_t minutes);
// 00:00:00 of the date's calendar day; none for a date that is not finite.
std::optional<base::Date> dateAtStartOfDay(base::Date date);
// The span from `other` to the date in years, months, weeks, days, hours, minutes and seconds.
base::DateComponents componentsWithOffsetFromDate(base::Date date, base::Date other);

// Whole units between the dates, truncated toward zero.
std::int64_t minutesAfterDate(base::Date date, base::Date other);
std::int64_t minutesBeforeDate(base::Date date, base::Date other);
std::int64_t hoursAfterDate(base::Date date, base::Date other);
std::int64_t hoursBeforeDate(base::Date date, base::Date other);
std::int64_t daysAfterDate(base::Date date, base::Date other);
std::int64_t daysBeforeDate(base::Date date, base::Date other);
// Whole calendar days from the date to `other`, negative when `other` is earlier.
std::int64_t distanceInDaysToDate(base::Date date, base::Date other);

bool isEqualToDateIgnoringTime(base::Date date, base::Date other);
bool isTomorrow(base::Date date);
bool isYesterday(base::Date date);
// The same week number and less than seven days apart.
bool isSameWeekAsDate(base::Date date, base::Date other);
bool isThisWeek(base::Date date);
bool isNextWeek(base::Date date);
bool isLastWeek(base::Date date);
bool isSameMonthAsDate(base::Date date, base::Date other);
bool isThisMonth(base::Date date);
bool isSameYearAsDate(base::Date date, base::Date other);
bool isThisYear(base::Date date);
bool isNextYear(base::Date date);
bool isLastYear(base::Date date);
bool isEarlierThanDate(base::Date date, base::Date other);
bool isLaterThanDate(base::Date date, base::Date other);
bool isInFuture(base::Date date);
bool isInPast(base::Date date);
// Saturday or Sunday.
bool isTypicallyWeekend(base::Date date);
bool isTypicallyWorkday(base::Date date);

// Parts of the date; 0 for a date that is not finite.
std::int64_t hour(base::Date date);
std::int64_t minute(base::Date date);
std::int64_t seconds(base::Date date);
std::int64_t day(base::Date date);
std::int64_t month(base::Date date);
// The week of the year.
std::int64_t week(base::Date date);
// 1 = Sunday to 7 = Saturday.
std::int64_t weekday(base::Date date);
// Which of its weekday in the month: 2 for the second Tuesday.
std::int64_t nthWeekday(base::Date date);
std::int64_t year(base::Date date);
// The hour of half an hour from now; the date it is asked of does not enter.
std::int64_t nearestHour(base::Date date);

}  // namespace NSDateCategory
