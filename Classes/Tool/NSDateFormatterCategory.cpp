/*
 * Builds date formatters for the current locale and keeps one per pattern for reuse. The kept ones
 * belong to a single thread and are dropped together when the locale or time zone differs from
 * that of the previous request.
 */
#include "Tool/NSDateFormatterCategory.h"

#include <unordered_map>

#include "base/Locale.h"
#include "base/TimeZone.h"

namespace NSDateFormatterCategory {

base::DateFormatter dateFormatter() { return dateFormatterWithFormat({}); }

base::DateFormatter dateFormatterWithFormat(const std::string& format) {
  // An empty zone follows the process's zone, as the device's formatters do.
  return base::DateFormatter(format, base::Locale::current());
}

base::DateFormatter defaultDateFormatter() { return dateFormatterWithFormat("yyyy-MM-dd HH:mm:ss"); }

const base::DateFormatter& sharedDateFormatterWithFormat(const std::string& format) {
  struct Formatters {
    std::string locale;
    std::string timeZone;
    std::unordered_map<std::string, base::DateFormatter> byFormat;
  };
  // One set per thread, so no lock is needed and no formatter is shared between threads.
  thread_local Formatters formatters;
  std::string locale = base::Locale::current();
  std::string timeZone = base::TimeZone::defaultIdentifier();
  // Every kept formatter was built under the old settings, so all go at once; this ends the life
  // of references handed out earlier.
  if (locale != formatters.locale || timeZone != formatters.timeZone) {
    formatters.byFormat.clear();
    formatters.locale = std::move(locale);
    formatters.timeZone = std::move(timeZone);
  }
  auto found = formatters.byFormat.find(format);
  if (found == formatters.byFormat.end()) found = formatters.byFormat.emplace(format, dateFormatterWithFormat(format)).first;
  return found->second;
}

}  // namespace NSDateFormatterCategory
