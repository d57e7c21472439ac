#pragma once
// Date formatters in the device's locale and time zone, for the date texts of the screens:
// new ones to set up, and the thread's own one per pattern for the many dates a list writes.

#include <string>

#include "base/DateFormatter.h"

namespace NSDateFormatterCategory {

// No pattern yet.
base::DateFormatter dateFormatter();
base::DateFormatter dateFormatterWithFormat(const std::string& format);
// "yyyy-MM-dd HH:mm:ss".
base::DateFormatter defaultDateFormatter();

// The calling thread's formatter of `format`, made on first use and made again once the
// device's locale or time zone has changed. Valid until the next call on the thread.
const base::DateFormatter& sharedDateFormatterWithFormat(const std::string& format);

}  // namespace NSDateFormatterCategory
