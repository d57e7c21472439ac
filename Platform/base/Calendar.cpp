/*
 * Wraps an ICU Gregorian calendar, converting between seconds in Date and ICU's milliseconds. Each
 * date query works on a clone of the stored calendar, which only construction, assignment and
 * setTimeZone change. ICU reports errors through a status that later calls leave failed, so a run
 * of calls is checked once at its end, and a failure comes back as nullopt or as components with
 * no parts.
 */
#include "base/Calendar.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "base/IcuSupport.h"
#include "base/Log.h"

namespace base {

namespace {

using detail::makeTimeZone;

// A working copy set to `date`, so const operations never share mutable ICU state.
std::unique_ptr<icu::Calendar> at(const icu::Calendar& calendar, double millis) {
  // NaN and infinity stop here; callers turn the null into their own empty result.
  if (!std::isfinite(millis)) return nullptr;
  std::unique_ptr<icu::Calendar> copy(calendar.clone());
  UErrorCode status = U_ZERO_ERROR;
  if (copy) copy->setTime(millis, status);
  if (!copy || U_FAILURE(status)) return nullptr;
  return copy;
}

// `extraMillis` puts back a fraction of a millisecond that the caller took off before handing the
// time to ICU.
std::optional<Date> timeOf(icu::Calendar& calendar, double extraMillis = 0) {
  UErrorCode status = U_ZERO_ERROR;
  const UDate millis = calendar.getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return Date((millis + extraMillis) / 1000.0);
}

}  // namespace

struct Calendar::Impl {
  std::unique_ptr<icu::Calendar> calendar;
};

Calendar::Calendar(std::string locale, std::string timeZone)
    : locale_(std::move(locale)), timeZone_(std::move(timeZone)), impl_(std::make_unique<Impl>()) {
  std::unique_ptr<icu::TimeZone> zone = makeTimeZone(timeZone_);
  if (!zone) {
    logOnce(LogLevel::Warning, "Calendar.timeZone." + timeZone_,
            "Calendar: unknown time zone \"" + timeZone_ + "\", using the process's");
    // Cleared so that timeZone() reports the process's zone, the one really in use.
    timeZone_.clear();
    zone = makeTimeZone(timeZone_);
  }
  UErrorCode status = U_ZERO_ERROR;
  // ICU takes ownership of the zone, hence release().
  auto calendar = std::make_unique<icu::GregorianCalendar>(zone.release(), icu::Locale::createCanonical(locale_.c_str()), status);
  if (U_FAILURE(status)) {
    logOnce(LogLevel::Error, "Calendar.locale." + locale_, "Calendar: ICU could not make a calendar for " + locale_);
    // The status is reset first because ICU does nothing when handed one that has already failed.
    calendar = std::make_unique<icu::GregorianCalendar>(status = U_ZERO_ERROR);
  }
  // Where a daylight-saving change repeats an hour, a wall time means its first occurrence.
  calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
  impl_->calendar = std::move(calendar);
}

Calendar::~Calendar() = default;

Calendar::Calendar(const Calendar& other)
    : locale_(other.locale_), timeZone_(other.timeZone_), impl_(std::make_unique<Impl>()) {
  // A deep copy: changing the zone of one calendar leaves the other alone.
  impl_->calendar.reset(other.impl_->calendar->clone());
}

Calendar& Calendar::operator=(const Calendar& other) {
  // The copy is finished before it is moved in, so an exception while cloning leaves this calendar
  // as it was.
  if (this != &other) *this = Calendar(other);
  return *this;
}

Calendar::Calendar(Calendar&&) noexcept = default;
Calendar& Calendar::operator=(Calendar&&) noexcept = default;

bool Calendar::setTimeZone(const std::string& identifier) {
  std::unique_ptr<icu::TimeZone> zone = makeTimeZone(identifier);
  // Checked before anything is assigned, so the name and the calendar's zone change together or
  // not at all.
  if (!zone) return false;
  timeZone_ = identifier;
  impl_->calendar->adoptTimeZone(zone.release());
  return true;
}

DateComponents Calendar::components(Date date) const {
  std::unique_ptr<icu::Calendar> calendar = at(*impl_->calendar, date.timeIntervalSince1970() * 1000.0);
  if (!calendar) return {};
  UErrorCode status = U_ZERO_ERROR;
  auto field = [&](UCalendarDateFields f) { return calendar->get(f, status); };
  DateComponents parts;
  parts.era = field(UCAL_ERA);
  parts.year = field(UCAL_YEAR);
  // ICU counts months from 0, so January arrives as 0 and leaves as 1.
  parts.month = field(UCAL_MONTH) + 1;
  parts.day = field(UCAL_DATE);
  parts.hour = field(UCAL_HOUR_OF_DAY);
  parts.minute = field(UCAL_MINUTE);
  parts.second = field(UCAL_SECOND);
  parts.weekday = field(UCAL_DAY_OF_WEEK);
  parts.weekOfYear = field(UCAL_WEEK_OF_YEAR);
  parts.weekdayOrdinal = field(UCAL_DAY_OF_WEEK_IN_MONTH);
  if (U_FAILURE(status)) return {};
  return parts;
}

std::optional<Date> Calendar::startOfDay(Date date) const {
  std::unique_ptr<icu::Calendar> calendar = at(*impl_->calendar, date.timeIntervalSince1970() * 1000.0);
  if (!calendar) return std::nullopt;
  // A midnight that a daylight-saving change skips resolves (ICU's default for skipped wall
  // times) to the first moment after the gap.
  calendar->set(UCAL_HOUR_OF_DAY, 0);
  calendar->set(UCAL_MINUTE, 0);
  calendar->set(UCAL_SECOND, 0);
  // Without this the result would keep the date's milliseconds, such as 00:00:00.250.
  calendar->set(UCAL_MILLISECOND, 0);
  return timeOf(*calendar);
}

std::optional<Date> Calendar::dateByAddingComponents(const DateComponents& amounts, Date date) const {
  // ICU keeps whole milliseconds in its fields; the fraction below is carried over by hand.
  const double millis = date.timeIntervalSince1970() * 1000.0;
  // Rounding down keeps the remainder from being negative, also before 1970: -1.25 ms becomes -2
  // with 0.75 left to add back.
  const double whole = std::floor(millis);
  std::unique_ptr<icu::Calendar> calendar = at(*impl_->calendar, whole);
  if (!calendar) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const std::pair<const std::optional<int>*, UCalendarDateFields> steps[] = {
      {&amounts.year, UCAL_YEAR},     {&amounts.month, UCAL_MONTH},   {&amounts.day, UCAL_DATE},
      {&amounts.hour, UCAL_HOUR_OF_DAY}, {&amounts.minute, UCAL_MINUTE}, {&amounts.second, UCAL_SECOND},
  };
  // The order matters because adding a month cuts the day to the month's length. In a common year,
  // Jan 30 plus one month and one day goes to Feb 28, then Mar 1; adding the day first would end
  // at Feb 28.
  for (const auto& [amount, field] : steps) {
    if (*amount) calendar->add(field, **amount, status);
  }
  if (U_FAILURE(status)) return std::nullopt;
  return timeOf(*calendar, millis - whole);
}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& parts) const {
  std::unique_ptr<icu::Calendar> calendar(impl_->calendar->clone());
  if (!calendar) return std::nullopt;
  // The clone carries a time of its own; clearing it lets the parts not given fall back to their
  // defaults.
  calendar->clear();
  // ICU resolves a date from the fields set last, so the week-based parts go first and a day
  // of the month, when given, wins over them.
  const std::optional<int> monthIndex = parts.month ? std::optional<int>(*parts.month - 1) : std::nullopt;
  // With no day given, the weekday parts choose the date: year 2024, month 6, weekday 1 and
  // weekdayOrdinal 3 give the third Sunday of June, the 16th.
  const std::pair<const std::optional<int>*, UCalendarDateFields> fields[] = {
      {&parts.era, UCAL_ERA},
      {&parts.year, UCAL_YEAR},
      {&monthIndex, UCAL_MONTH},
      {&parts.weekOfYear, UCAL_WEEK_OF_YEAR},
      {&parts.weekday, UCAL_DAY_OF_WEEK},
      {&parts.weekdayOrdinal, UCAL_DAY_OF_WEEK_IN_MONTH},
      {&parts.day, UCAL_DATE},
      {&parts.hour, UCAL_HOUR_OF_DAY},
      {&parts.minute, UCAL_MINUTE},
      {&parts.second, UCAL_SECOND},
  };
  for (const auto& [value, field] : fields) {
    // A part not given must stay unset rather than be set to 0, which ICU would take as a real
    // value and roll over.
    if (*value) calendar->set(field, **value);
  }
  return timeOf(*calendar);
}

DateComponents Calendar::componentsBetween(Date from, Date to, std::initializer_list<Unit> units) const {
  const double toMillis = to.timeIntervalSince1970() * 1000.0;
  std::unique_ptr<icu::Calendar> calendar = at(*impl_->calendar, from.timeIntervalSince1970() * 1000.0);
  // `from` was checked by at(); `to` never passes through it, so it is checked here.
  if (!calendar || !std::isfinite(toMillis)) return {};
  DateComponents span;
  // Runs from largest to smallest whatever order the caller lists the units in, since each count
  // starts where the one before stopped. From Jan 1 to Mar 5, 2024, month and day give 2 months,
  // reaching Mar 1, and then 4 days; day alone gives 64.
  const std::tuple<Unit, UCalendarDateFields, std::optional<int>*> order[] = {
      {Unit::year, UCAL_YEAR, &span.year},
      {Unit::month, UCAL_MONTH, &span.month},
      {Unit::weekOfYear, UCAL_WEEK_OF_YEAR, &span.weekOfYear},
      {Unit::day, UCAL_DATE, &span.day},
      {Unit::hour, UCAL_HOUR_OF_DAY, &span.hour},
      {Unit::minute, UCAL_MINUTE, &span.minute},
      {Unit::second, UCAL_SECOND, &span.second},
  };
  UErrorCode status = U_ZERO_ERROR;
  for (const auto& [unit, field, part] : order) {
    // Skipping a unit leaves the calendar where it is, so its share of the span falls to the
    // smaller units asked for.
    if (std::find(units.begin(), units.end(), unit) == units.end()) continue;
    // fieldDifference moves the calendar on by the whole units it counts.
    *part = calendar->fieldDifference(toMillis, field, status);
  }
  // Drops the parts already counted too, so a caller never gets half a span.
  if (U_FAILURE(status)) return {};
  return span;
}

}  // namespace base
