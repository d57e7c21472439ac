#pragma once
// What follows the acceptance of a friend application, from the list and from the
// application's page alike: the friendship recorded on the API server and the greeting
// chat message to the new friend. The IM friendship already stands, so neither waits for the
// other; a refusal of the server record shows its text, a failure "网络连接失败", and a greeting
// the phone's storage could not keep (so not sent) the chat's words for it.

#include <functional>
#include <string>

#include "Contacts/ApplyFriendModel.h"

class FriendGreeting {
 public:
  // `recorded` runs once the server has answered the record (however it answered), so a
  // screen that shows the friends next asks for them after the friendship is kept.
  static void sendTextMessage(const std::string& text, const ApplyFriendModel& applicant,
                              std::function<void()> recorded = nullptr);
};
