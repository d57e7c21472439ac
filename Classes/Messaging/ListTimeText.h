#pragma once
// The time text of the message lists (the message tab's rows, the assistant's notice
// types): "HH:mm" today, "昨天 HH:mm" yesterday, the weekday and the time two to six days
// back, the full date and time before that and for any later day. Server and message
// time stamps in seconds or milliseconds give the same text.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Date.h"

namespace ListTimeText {

// No date counts as now.
std::string stringWithDate(std::optional<base::Date> date);
// A time stamp read by NSDateCommon::dateWithTimeStamp (milliseconds above 1.4e11).
std::string stringWithTimestamp(std::int64_t timestamp);

}  // namespace ListTimeText
