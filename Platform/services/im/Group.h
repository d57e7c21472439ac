#pragma once
// A chat group the signed-in account belongs to.

#include <string>
#include <vector>

namespace services::im {

enum class GroupLeaveReason { BeRemoved = 0, UserLeave = 1 };

struct Group {
  std::string groupId;
  std::string subject;
  bool isPublic = false;
  std::string owner;
  std::vector<std::string> members;  // user names, the owner included

  bool operator==(const Group&) const = default;
};

}  // namespace services::im
