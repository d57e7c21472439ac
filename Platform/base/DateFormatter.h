#pragma once
// Writes and reads dates with Unicode date patterns ("yyyy-MM-dd HH:mm", "ah:mm", "EEEE"),
// in a locale (zh_CN unless set) and a time zone (the process's unless set), through ICU.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"

namespace base {

class DateFormatter {
 public:
  // A time zone is named by identifier ("Asia/Shanghai", "UTC", "GMT+08:00"); empty means the
  // process's (TZ). An unknown identifier is logged once and the process's zone used instead.
  explicit DateFormatter(std::string pattern = {}, std::string locale = "zh_CN", std::string timeZone = {});
  ~DateFormatter();
  DateFormatter(const DateFormatter& other);
  DateFormatter& operator=(const DateFormatter& other);
  DateFormatter(DateFormatter&&) noexcept;
  DateFormatter& operator=(DateFormatter&&) noexcept;

  const std::string& dateFormat() const { return pattern_; }
  void setDateFormat(std::string pattern);
  const std::string& locale() const { return locale_; }
  void setLocale(std::string locale);
  // The identifier as set; empty for the process's zone.
  const std::string& timeZone() const { return timeZone_; }
  // Refuses (false, zone unchanged) an unknown identifier.
  bool setTimeZone(const std::string& identifier);

  // "" for a date no calendar can hold (not finite).
  std::string stringFromDate(Date date) const;
  // Parses strictly: nothing unless the whole text matches the pattern with valid values.
  // Fields the pattern lacks take their start (1970-01-01 00:00:00 in the formatter's zone).
  std::optional<Date> dateFromString(std::string_view text) const;

  // Whether the locale writes hours on a 12-hour clock: its preferred hour pattern (the "j"
  // skeleton) uses "h" or "K".
  static bool is12HourLocale(const std::string& locale);

 private:
  void rebuild();

  std::string pattern_;
  std::string locale_;
  std::string timeZone_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace base
