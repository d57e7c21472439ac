/*
 * Builds ICU time zones from identifiers, handing ownership to the caller.
 */
#include "base/IcuSupport.h"

namespace base::detail {

std::unique_ptr<icu::TimeZone> makeTimeZone(const std::string& identifier) {
  if (identifier.empty()) return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
  // ICU answers an unrecognised identifier with its unknown zone, not null, hence the comparison.
  if (!zone || *zone == icu::TimeZone::getUnknown()) return nullptr;
  return zone;
}

}  // namespace base::detail
