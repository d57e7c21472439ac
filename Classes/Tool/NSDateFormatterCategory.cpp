#include "Tool/NSDateFormatterCategory.h"

#include "base/Locale.h"

namespace NSDateFormatterCategory {

base::DateFormatter dateFormatter() { return dateFormatterWithFormat({}); }

base::DateFormatter dateFormatterWithFormat(const std::string& format) {
  // An empty zone follows the process's zone, as the device's formatters do.
  return base::DateFormatter(format, base::Locale::current());
}

base::DateFormatter defaultDateFormatter() { return dateFormatterWithFormat("yyyy-MM-dd HH:mm:ss"); }

}  // namespace NSDateFormatterCategory
