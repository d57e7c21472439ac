/*
 * Makes a Date from the current clock's wall time.
 */
#include "base/Date.h"

#include "base/Clock.h"

namespace base {

Date Date::now() { return Date(Clock::current().wallNow()); }

}  // namespace base
