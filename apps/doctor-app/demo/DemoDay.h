#pragma once
// The demo server's day: the clock's present moment as a local date, "YYYY-MM-DD", the form
// in which the server writes the days of sign-ins, collections and deliveries.

#include <string>

namespace DemoDay {

std::string today();

}  // namespace DemoDay
