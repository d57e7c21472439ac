/*
 * Reads and replaces ICU's process-wide default time zone, and works out a zone's offset from UTC
 * at a given instant.
 */
#include "base/TimeZone.h"

#include <cmath>
#include <memory>

#include <unicode/timezone.h>

#include "base/IcuSupport.h"

namespace base {

std::string TimeZone::defaultIdentifier() {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  icu::UnicodeString id;
  zone->getID(id);
  std::string text;
  id.toUTF8String(text);
  return text;
}

bool TimeZone::setDefault(const std::string& identifier) {
  if (identifier.empty()) return false;
  std::unique_ptr<icu::TimeZone> zone = detail::makeTimeZone(identifier);
  if (!zone) return false;
  // ICU takes ownership of the zone here, so the unique_ptr must let go of it first.
  icu::TimeZone::adoptDefault(zone.release());
  return true;
}

std::optional<double> TimeZone::secondsFromGMT(Date date, const std::string& identifier) {
  const double seconds = date.timeIntervalSince1970();
  if (!std::isfinite(seconds)) return std::nullopt;
  std::unique_ptr<icu::TimeZone> zone = detail::makeTimeZone(identifier);
  if (!zone) return std::nullopt;
  int32_t rawOffset = 0;
  int32_t dstOffset = 0;
  UErrorCode status = U_ZERO_ERROR;
  // ICU wants milliseconds, and false says the instant is UTC, not local wall time. A raw offset
  // of 28800000 with no daylight saving returns 28800.0.
  zone->getOffset(seconds * 1000.0, false, rawOffset, dstOffset, status);
  if (U_FAILURE(status)) return std::nullopt;
  return (rawOffset + dstOffset) / 1000.0;
}

}  // namespace base
