#pragma once
// New date formatters in the device's locale and time zone, for the date texts of the screens.

#include <string>

#include "base/DateFormatter.h"

namespace NSDateFormatterCategory {

// No pattern yet.
base::DateFormatter dateFormatter();
base::DateFormatter dateFormatterWithFormat(const std::string& format);
// "yyyy-MM-dd HH:mm:ss".
base::DateFormatter defaultDateFormatter();

}  // namespace NSDateFormatterCategory
