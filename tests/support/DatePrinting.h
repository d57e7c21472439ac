#pragma once
// Dates in test failures: the seconds, not the bytes of the double; and the moment several
// date tests read.

#include <ostream>

#include "base/Date.h"

namespace base {
inline void PrintTo(const Date& date, std::ostream* out) {
  *out << "Date(" << std::fixed << date.timeIntervalSince1970() << ")";
}
}  // namespace base

namespace date_testing {
// 2017-12-31 15:05 in Shanghai, a Sunday.
inline const base::Date kSundayAfternoon(1514703900.0);
}  // namespace date_testing
