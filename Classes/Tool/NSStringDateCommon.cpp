/*
 * Parses date texts with the thread's shared formatter for the pattern, the same one NSDateCommon
 * writes with on that thread.
 */
#include "Tool/NSStringDateCommon.h"

#include "Tool/NSDateFormatterCategory.h"

namespace NSStringDateCommon {

std::optional<base::Date> dateWithDateFormat(std::string_view text, const std::string& format) {
  return NSDateFormatterCategory::sharedDateFormatterWithFormat(format).dateFromString(text);
}

std::optional<base::Date> date(std::string_view text) { return dateWithDateFormat(text, "yyyy-MM-dd HH:mm:ss"); }

}  // namespace NSStringDateCommon
