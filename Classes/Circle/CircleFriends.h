#pragma once
// The circle's friend test: the doctor is a friend when the signed-in doctor's IM buddy
// list holds the doctor's IM name. A name tap opens the friend's name card or the
// stranger's card by it.

#include <functional>
#include <memory>
#include <string>

namespace CircleFriends {

// Asks the IM client for the buddy list; `done` (on the main run loop) hears "1" for a
// friend, "0" otherwise. A failed fetch calls only `failed`, when given.
void isFriend(const std::string& pid, std::function<void(const std::string& friendFlag)> done,
              std::function<void()> failed = {});

// One friend test at a time for a row: a tap while one is under way is ignored, so one
// tap opens one card. The answer reaches `done` only while `owner` lives.
class Lookup {
 public:
  void ask(const std::string& pid, std::weak_ptr<void> owner, std::function<void(const std::string& friendFlag)> done);
  bool isAsking() const { return *pending_; }

 private:
  std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
};

}  // namespace CircleFriends
