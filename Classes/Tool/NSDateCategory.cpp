/*
 * Turns dates into relative or absolute text, and offers the date arithmetic and comparisons that
 * go with it. Distances are measured in two ways: as elapsed seconds divided by fixed unit
 * lengths, or as calendar parts read through a calendar for the current locale. The description
 * functions pick a wording by how far the date lies from now, take words and some patterns from
 * numbered localized texts, and write clock times through shared formatters. Nothing is stored
 * here between calls, but many results depend on the clock and the locale at the moment of the
 * call.
 */
#include "Tool/NSDateCategory.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include "Tool/NSDateCommon.h"
#include "Tool/NSDateFormatterCategory.h"
#include "base/CheckedNumber.h"
#include "base/DateFormatter.h"
#include "base/LocalizedStrings.h"
#include "base/Locale.h"

namespace NSDateCategory {

namespace {

constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr double kWeek = 604800;
constexpr double kThirtyDays = 2592000;
// 365 days of 86,400 seconds, with no leap day; like the thirty days above, a fixed length and not
// a calendar unit.
constexpr double kYear = 31536000;

// Made anew for each use, so a changed locale counts from the next call on.
base::Calendar currentCalendar() { return base::Calendar(base::Locale::current()); }

// The number is part of the lookup key: text(3) reads "NSDateCategory.text3". Some entries are
// sentences for fill, others are date patterns for written, so an entry must keep its kind.
std::string text(int number) { return base::localizedString("NSDateCategory.text" + std::to_string(number)); }

// The table's text formats hold one "%@" for their argument.
std::string fill(std::string format, const std::string& argument) {
  // Only the first "%@" is replaced, and a format without one comes back unchanged.
  const auto at = format.find("%@");
  if (at != std::string::npos) format.replace(at, 2, argument);
  return format;
}

// Whole units of a quotient, toward zero; 0 for what no 64-bit count can hold.
std::int64_t whole(double quotient) { return base::checkedNumber<std::int64_t>(quotient).value_or(0); }

std::string written(base::Date date, const std::string& pattern) {
  return NSDateFormatterCategory::sharedDateFormatterWithFormat(pattern).stringFromDate(date);
}

// The description functions test this first and return an empty text for an infinite or NaN time,
// before any formatting or counting.
bool finite(base::Date date) { return std::isfinite(date.timeIntervalSince1970()); }

// Seconds from the start of the date's day to the start of today's, each read back from its
// "yyyy-MM-dd" text: 0 on the same day, 86 400 for yesterday.
std::optional<double> secondsFromDayToToday(base::Date date, base::Date now) {
  const base::DateFormatter& days = NSDateFormatterCategory::sharedDateFormatterWithFormat("yyyy-MM-dd");
  // Writing the day and reading it back cuts off the time of day, so two moments on one day give
  // the same date. If either text cannot be read back there is no result, and the callers return
  // an empty text.
  const std::optional<base::Date> day = days.dateFromString(days.stringFromDate(date));
  const std::optional<base::Date> today = days.dateFromString(days.stringFromDate(now));
  if (!day || !today) return std::nullopt;
  return today->timeIntervalSince(*day);
}

// The field is chosen by a member pointer, so one function serves all the single-part readers
// below. A part the calendar does not give reads as 0.
std::int64_t part(base::Date date, std::optional<int> base::DateComponents::*field) {
  return (currentCalendar().components(date).*field).value_or(0);
}

bool samePart(base::Date date, base::Date other, std::initializer_list<std::optional<int> base::DateComponents::*> fields) {
  const base::Calendar calendar = currentCalendar();
  const base::DateComponents a = calendar.components(date);
  const base::DateComponents b = calendar.components(other);
  for (auto field : fields) {
    // A part missing from the first date counts as different, even when the second lacks it too,
    // so two dates without parts are never called the same.
    if (!(a.*field) || a.*field != b.*field) return false;
  }
  return true;
}

}  // namespace

base::Date dateWithTimeIntervalInMilliSecondSince1970(double timeStamp) { return NSDateCommon::dateWithTimeStamp(timeStamp); }

std::string formattedTimeFromTimeInterval(std::int64_t timeStamp) {
  // Goes through the same conversion as dateWithTimeIntervalInMilliSecondSince1970, so both read a
  // time stamp in the same unit.
  return formattedTime(NSDateCommon::dateWithTimeStamp(static_cast<double>(timeStamp)));
}

double timeIntervalSince1970InMilliSecond(base::Date date) { return date.timeIntervalSince1970() * 1000.0; }

std::string formattedTime(base::Date date) {
  const base::Calendar calendar = currentCalendar();
  const base::DateComponents today = calendar.components(base::Date::now());
  // Only year, month and day are passed on, which leaves out the time of day: the hours below are
  // counted from the start of today, not from now.
  const std::optional<base::Date> startOfToday = calendar.dateFromComponents({.year = today.year, .month = today.month, .day = today.day});
  if (!startOfToday) return {};
  // Today at 15:30 gives 15, and yesterday at 20:00 gives -4, since whole cuts toward zero.
  const std::int64_t h = hoursAfterDate(date, *startOfToday);

  // Stays in use for dates outside the hour ranges below, such as one three days ago.
  std::string pattern = "yyyy-MM-dd HH:mm";
  // A 12-hour locale has a localized pattern for each part of the day: 15 picks text(11), where a
  // 24-hour locale writes plain "HH:mm".
  if (base::DateFormatter::is12HourLocale(base::Locale::current())) {
    if (h >= 0 && h <= 6) {
      pattern = text(9);
    } else if (h >= 7 && h <= 11) {
      pattern = text(10);
    } else if (h >= 12 && h <= 17) {
      pattern = text(11);
    } else if (h >= 18 && h <= 24) {
      pattern = text(12);
    } else if (h >= -24 && h <= -1) {
      pattern = text(13);
    }
  } else if (h >= 0 && h <= 24) {
    pattern = "HH:mm";
  } else if (h >= -24 && h <= -1) {
    pattern = text(8);
  }
  return written(date, pattern);
}

std::string timeIntervalDescription(base::Date date) {
  if (!finite(date)) return {};
  // Positive for the past. A future date gives a negative number and so takes the first wording,
  // as does anything under a minute old. The tests run from short to long, so each needs only its
  // upper bound: 5,400 seconds pass the minute test and give 1 hour, and 800 days give 2 years.
  const double s = base::Date::now().timeIntervalSince(date);
  if (s < kMinute) return text(1);
  if (s < kHour) return fill(text(2), std::to_string(whole(s / kMinute)));
  if (s < kDay) return fill(text(3), std::to_string(whole(s / kHour)));
  if (s < kThirtyDays) return fill(text(4), std::to_string(whole(s / kDay)));
  // Here the localized text is itself the date pattern, not a sentence to fill.
  if (s < kYear) return written(date, text(5));
  return fill(text(6), std::to_string(whole(s / kYear)));
}

std::string minuteDescription(base::Date date) {
  if (!finite(date)) return {};
  const std::optional<double> x = secondsFromDayToToday(date, base::Date::now());
  if (!x) return {};
  // Compares calendar days, not elapsed hours: at 00:10, a message from 23:50 already has the
  // yesterday wording. A day three days back differs by 259,200 seconds, under a week, and is
  // written with its weekday name.
  if (*x == 0) return written(date, "ah:mm");
  if (*x == kDay) return fill(text(7), written(date, "ah:mm"));
  return written(date, *x < kWeek ? "EEEE ah:mm" : "yyyy-MM-dd ah:mm");
}

std::string formattedDateDescription(base::Date date) {
  if (!finite(date)) return {};
  const base::Date now = base::Date::now();
  // Whole seconds, so the inclusive bounds below leave no gap between them: 59 is the last second
  // of the first wording and 60 starts the minutes.
  const std::int64_t s = whole(now.timeIntervalSince(date));
  if (s <= 59) return text(1);
  if (s <= 3599) return fill(text(2), std::to_string(s / 60));
  // Hours are counted only below six: 9,000 seconds give 2, and 21,599 give 5. From 21,600 on the
  // calendar day decides, so seven hours ago may read as today or as yesterday.
  if (s <= 21599) return fill(text(3), std::to_string(s / 3600));
  const std::optional<double> x = secondsFromDayToToday(date, now);
  if (!x) return {};
  if (*x == 0) return fill(text(14), written(date, "HH:mm"));
  if (*x == kDay) return fill(text(7), written(date, "HH:mm"));
  return written(date, "yyyy-MM-dd HH:mm");
}

base::Date dateWithDaysFromNow(std::int64_t days) { return dateByAddingDays(base::Date::now(), days); }
base::Date dateWithDaysBeforeNow(std::int64_t days) { return dateBySubtractingDays(base::Date::now(), days); }
base::Date dateTomorrow() { return dateWithDaysFromNow(1); }
base::Date dateYesterday() { return dateWithDaysBeforeNow(1); }
base::Date dateWithHoursFromNow(std::int64_t hours) { return dateByAddingHours(base::Date::now(), hours); }
base::Date dateWithHoursBeforeNow(std::int64_t hours) { return dateBySubtractingHours(base::Date::now(), hours); }
base::Date dateWithMinutesFromNow(std::int64_t minutes) { return dateByAddingMinutes(base::Date::now(), minutes); }
base::Date dateWithMinutesBeforeNow(std::int64_t minutes) { return dateBySubtractingMinutes(base::Date::now(), minutes); }

// Adds elapsed time in steps of 86,400 seconds, not calendar days; a negative count goes the other
// way. The tomorrow and yesterday helpers rest on this.
base::Date dateByAddingDays(base::Date date, std::int64_t days) { return date.addingTimeInterval(kDay * static_cast<double>(days)); }
base::Date dateBySubtractingDays(base::Date date, std::int64_t days) { return date.addingTimeInterval(-kDay * static_cast<double>(days)); }
base::Date dateByAddingHours(base::Date date, std::int64_t hours) { return date.addingTimeInterval(kHour * static_cast<double>(hours)); }
base::Date dateBySubtractingHours(base::Date date, std::int64_t hours) { return date.addingTimeInterval(-kHour * static_cast<double>(hours)); }
base::Date dateByAddingMinutes(base::Date date, std::int64_t minutes) {
  return date.addingTimeInterval(kMinute * static_cast<double>(minutes));
}
base::Date dateBySubtractingMinutes(base::Date date, std::int64_t minutes) {
  return date.addingTimeInterval(-kMinute * static_cast<double>(minutes));
}

std::optional<base::Date> dateAtStartOfDay(base::Date date) {
  const base::Calendar calendar = currentCalendar();
  base::DateComponents parts = calendar.components(date);
  // Without a year there is no day to build, so the caller must be ready for no result.
  if (!parts.year) return std::nullopt;
  // Only the time parts are zeroed; the other parts stay as the calendar gave them.
  parts.hour = 0;
  parts.minute = 0;
  parts.second = 0;
  return calendar.dateFromComponents(parts);
}

base::DateComponents componentsWithOffsetFromDate(base::Date date, base::Date other) {
  using Unit = base::Calendar::Unit;
  // The other date goes in first and the date second, the reverse of the order in
  // distanceInDaysToDate.
  return currentCalendar().componentsBetween(
      other, date, {Unit::year, Unit::month, Unit::weekOfYear, Unit::day, Unit::hour, Unit::minute, Unit::second});
}

// These six cut toward zero and keep the sign: 90 seconds after is 1 minute, 90 seconds before is
// -1, and 30 seconds either way is 0.
std::int64_t minutesAfterDate(base::Date date, base::Date other) { return whole(date.timeIntervalSince(other) / kMinute); }
std::int64_t minutesBeforeDate(base::Date date, base::Date other) { return whole(other.timeIntervalSince(date) / kMinute); }
std::int64_t hoursAfterDate(base::Date date, base::Date other) { return whole(date.timeIntervalSince(other) / kHour); }
std::int64_t hoursBeforeDate(base::Date date, base::Date other) { return whole(other.timeIntervalSince(date) / kHour); }
std::int64_t daysAfterDate(base::Date date, base::Date other) { return whole(date.timeIntervalSince(other) / kDay); }
std::int64_t daysBeforeDate(base::Date date, base::Date other) { return whole(other.timeIntervalSince(date) / kDay); }

std::int64_t distanceInDaysToDate(base::Date date, base::Date other) {
  // Counted by the calendar, unlike daysAfterDate, which divides elapsed seconds by 86,400.
  return currentCalendar().componentsBetween(date, other, {base::Calendar::Unit::day}).day.value_or(0);
}

bool isEqualToDateIgnoringTime(base::Date date, base::Date other) {
  using C = base::DateComponents;
  // Two minutes apart across midnight are different days, while 00:01 and 23:59 of one day are the
  // same.
  return samePart(date, other, {&C::year, &C::month, &C::day});
}

bool isTomorrow(base::Date date) { return isEqualToDateIgnoringTime(date, dateTomorrow()); }
bool isYesterday(base::Date date) { return isEqualToDateIgnoringTime(date, dateYesterday()); }

bool isSameWeekAsDate(base::Date date, base::Date other) {
  // Week numbers repeat every year, so the dates must also lie within seven days.
  return samePart(date, other, {&base::DateComponents::weekOfYear}) && std::fabs(date.timeIntervalSince(other)) < kWeek;
}

bool isThisWeek(base::Date date) { return isSameWeekAsDate(date, base::Date::now()); }
// Moves now by a week and asks for the same week: on a Wednesday, next Monday lies two days before
// the moved moment.
bool isNextWeek(base::Date date) { return isSameWeekAsDate(date, base::Date::now().addingTimeInterval(kWeek)); }
bool isLastWeek(base::Date date) { return isSameWeekAsDate(date, base::Date::now().addingTimeInterval(-kWeek)); }

bool isSameMonthAsDate(base::Date date, base::Date other) {
  // The year is compared too, so March of one year does not match March of the next.
  return samePart(date, other, {&base::DateComponents::year, &base::DateComponents::month});
}

bool isThisMonth(base::Date date) { return isSameMonthAsDate(date, base::Date::now()); }
bool isSameYearAsDate(base::Date date, base::Date other) { return samePart(date, other, {&base::DateComponents::year}); }
bool isThisYear(base::Date date) { return isSameYearAsDate(date, base::Date::now()); }

bool isNextYear(base::Date date) {
  const std::optional<int> y = currentCalendar().components(date).year;
  // The date's own year is tested for presence instead of being read through year(), whose 0 for a
  // missing part would enter the comparison as a real year.
  return y && *y == year(base::Date::now()) + 1;
}

bool isLastYear(base::Date date) {
  const std::optional<int> y = currentCalendar().components(date).year;
  return y && *y == year(base::Date::now()) - 1;
}

bool isEarlierThanDate(base::Date date, base::Date other) { return date < other; }
bool isLaterThanDate(base::Date date, base::Date other) { return date > other; }
bool isInFuture(base::Date date) { return date > base::Date::now(); }
bool isInPast(base::Date date) { return date < base::Date::now(); }

bool isTypicallyWeekend(base::Date date) {
  // Weekdays are numbered from 1, so the first and last day of the numbering count as the weekend.
  // A missing weekday reads as 0 and falls to isTypicallyWorkday.
  const std::int64_t day = weekday(date);
  return day == 1 || day == 7;
}

bool isTypicallyWorkday(base::Date date) { return !isTypicallyWeekend(date); }

// In this reader and those below, 0 also stands for a part the calendar did not give; for hour,
// minute and second it cannot be told from a real 0.
std::int64_t hour(base::Date date) { return part(date, &base::DateComponents::hour); }
std::int64_t minute(base::Date date) { return part(date, &base::DateComponents::minute); }
std::int64_t seconds(base::Date date) { return part(date, &base::DateComponents::second); }
std::int64_t day(base::Date date) { return part(date, &base::DateComponents::day); }
std::int64_t month(base::Date date) { return part(date, &base::DateComponents::month); }
std::int64_t week(base::Date date) { return part(date, &base::DateComponents::weekOfYear); }
std::int64_t weekday(base::Date date) { return part(date, &base::DateComponents::weekday); }
std::int64_t nthWeekday(base::Date date) { return part(date, &base::DateComponents::weekdayOrdinal); }
std::int64_t year(base::Date date) { return part(date, &base::DateComponents::year); }

std::int64_t nearestHour(base::Date) { return hour(base::Date::now().addingTimeInterval(kHour / 2)); }

}  // namespace NSDateCategory
