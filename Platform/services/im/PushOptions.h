#pragma once
// How the service words push notices for the account and when it keeps quiet.

#include <string>

namespace services::im {

enum class PushDisplayStyle { Summary = 0, MessageContent = 1 };

// AllDay: no notices at all; Period: none from the start hour to the end hour; Off: notices always.
enum class NoDisturbStatus { AllDay = 0, Period = 1, Off = 2 };

struct PushOptions {
  std::string nickname;
  PushDisplayStyle displayStyle = PushDisplayStyle::Summary;
  NoDisturbStatus noDisturbStatus = NoDisturbStatus::Off;
  int noDisturbStartHour = 0;  // 0 to 24
  int noDisturbEndHour = 24;

  bool operator==(const PushOptions&) const = default;
};

}  // namespace services::im
