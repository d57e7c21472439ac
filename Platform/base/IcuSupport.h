#pragma once
// ICU helpers shared by the date formatter and the calendar (internal to base).

#include <memory>
#include <string>

#include <unicode/timezone.h>

namespace base::detail {

// The zone named by `identifier` (the process's when empty), or null when ICU does not know it.
std::unique_ptr<icu::TimeZone> makeTimeZone(const std::string& identifier);

}  // namespace base::detail
