#pragma once
// Gregorian calendar arithmetic in a time zone: the parts of a date, the start of its day,
// adding parts to a date and building a date from parts.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"

namespace base {

// Parts of a date; a part not given is nullopt. Months run 1-12, weekdays 1 (Sunday) to 7
// (Saturday); era 1 is AD; weekdayOrdinal counts that weekday within the month (the 2nd
// Tuesday is 2). Every member has a default, so designated initializers name only the parts
// they set: {.month = 1}.
struct DateComponents {
  std::optional<int> era = std::nullopt;
  std::optional<int> year = std::nullopt;
  std::optional<int> month = std::nullopt;
  std::optional<int> day = std::nullopt;
  std::optional<int> hour = std::nullopt;
  std::optional<int> minute = std::nullopt;
  std::optional<int> second = std::nullopt;
  std::optional<int> weekday = std::nullopt;
  std::optional<int> weekOfYear = std::nullopt;
  std::optional<int> weekdayOrdinal = std::nullopt;

  bool operator==(const DateComponents&) const = default;
};

class Calendar {
 public:
  // The locale sets the first day of the week and so the week numbering. A time zone is named
  // by identifier ("Asia/Shanghai", "UTC"); empty means the process's (TZ). An unknown
  // identifier is logged once and the process's zone used instead.
  explicit Calendar(std::string locale = "zh_CN", std::string timeZone = {});
  ~Calendar();
  Calendar(const Calendar& other);
  Calendar& operator=(const Calendar& other);
  Calendar(Calendar&&) noexcept;
  Calendar& operator=(Calendar&&) noexcept;

  const std::string& locale() const { return locale_; }
  // The identifier as set; empty for the process's zone.
  const std::string& timeZone() const { return timeZone_; }
  // Refuses (false, zone unchanged) an unknown identifier.
  bool setTimeZone(const std::string& identifier);

  // Every part of the date; none for a date that is not finite.
  DateComponents components(Date date) const;
  // The first moment of the date's day: midnight, or the end of the gap where a daylight-saving
  // change skips midnight.
  std::optional<Date> startOfDay(Date date) const;
  // Adds the years, months, days, hours, minutes and seconds given, largest first, so Jan 31 plus
  // one month is the last day of February; era, weekday, weekOfYear and weekdayOrdinal are not
  // added. Hours, minutes and seconds are elapsed time; days and larger keep the wall clock.
  std::optional<Date> dateByAddingComponents(const DateComponents& amounts, Date date) const;
  // The date of the parts given; missing parts take their start (year 1970, January, day 1,
  // 00:00:00). Out-of-range parts roll over (month 13 is January of the next year).
  std::optional<Date> dateFromComponents(const DateComponents& components) const;

  // The units a span between two dates is counted in.
  enum class Unit { year, month, weekOfYear, day, hour, minute, second };
  // The span from `from` to `to` in the units asked for, counted largest first, each in whole
  // units with the rest left to the smaller ones (a week is seven days); negative when `to` is
  // earlier. Parts not asked for are nullopt; all are when a date is not finite.
  DateComponents componentsBetween(Date from, Date to, std::initializer_list<Unit> units) const;

 private:
  std::string locale_;
  std::string timeZone_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace base
