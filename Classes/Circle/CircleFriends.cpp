/*
 * Answers whether a doctor is a friend by fetching the whole buddy list and searching it for one
 * IM name. Lookup puts a busy flag around that fetch, raised before it starts and lowered on
 * success and on failure alike.
 */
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

void Lookup::ask(const std::string& pid, std::weak_ptr<void> owner,
                 std::function<void(const std::string& friendFlag)> done) {
  if (*pending_) return;
  *pending_ = true;
  // The callbacks hold the flag itself, not the Lookup, so a row may be destroyed while its fetch
  // still runs.
  auto pending = pending_;
  isFriend(
      pid,
      [pending, owner, done = std::move(done)](const std::string& friendFlag) {
        *pending = false;
        // The flag is down by now, so `done` may ask again at once.
        if (!owner.expired() && done) done(friendFlag);
      },
      [pending] { *pending = false; });
}

}  // namespace CircleFriends
