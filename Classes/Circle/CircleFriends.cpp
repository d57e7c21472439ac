#include "Circle/CircleFriends.h"

#include <algorithm>

#include "Messaging/MessagingScreens.h"
#include "services/im/Client.h"

namespace CircleFriends {

void isFriend(const std::string& pid, std::function<void(const std::string& friendFlag)> done,
              std::function<void()> failed) {
  const std::string name = MessagingScreens::doctorImName(pid);
  services::im::Client::shared()->asyncFetchBuddyList(
      [name, done = std::move(done), failed = std::move(failed)](std::vector<services::im::Buddy> buddies,
                                                                 std::optional<services::im::Error> error) {
        if (error) {
          if (failed) failed();
          return;
        }
        if (!done) return;
        const bool found = std::any_of(buddies.begin(), buddies.end(),
                                       [&](const services::im::Buddy& buddy) { return buddy.username == name; });
        done(found ? "1" : "0");
      });
}

}  // namespace CircleFriends
