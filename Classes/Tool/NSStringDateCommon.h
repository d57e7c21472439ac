#pragma once
// Reads dates out of texts with fixed patterns, in the device's locale and time zone.

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"

namespace NSStringDateCommon {

// None when the text does not match the pattern.
std::optional<base::Date> dateWithDateFormat(std::string_view text, const std::string& format);
// The text read with "yyyy-MM-dd HH:mm:ss".
std::optional<base::Date> date(std::string_view text);

}  // namespace NSStringDateCommon
