#pragma once
// The text of a time row in a conversation: the chat history and the question detail
// both put one before a message that lies more than a minute from the one before.

#include <optional>
#include <string>

#include "base/Date.h"

namespace TimeText {

// "HH:mm" today, "昨天 HH:mm" yesterday, the weekday name and " HH:mm" two to six days
// back, "yy-M-d HH:mm" for anything older or for a day after today (a server clock ahead
// of the phone's is no yesterday). No date means now; a date that is not finite gives "".
std::string stringWithDate(std::optional<base::Date> date);
// The same against a moment read before: for texts written off the main thread, which
// leaves the clock to it.
std::string stringWithDate(std::optional<base::Date> date, base::Date now);

}  // namespace TimeText
