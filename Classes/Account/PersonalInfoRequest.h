#pragma once
// The signed-in user's personal record from the API server ("info" with status "get"):
// the reply's data replaces the stored PersonalInfo.

#include <functional>

class PersonalInfoRequest {
 public:
  // Sent for a record without pid.
  static constexpr const char* kNoUserId = "xxxx";

  // Asks through a new operation-style client; `done` hears whether a record came and was
  // stored. A refusal, a reply without a data object and a failed request store nothing.
  static void get(std::function<void(bool stored)> done);
};
