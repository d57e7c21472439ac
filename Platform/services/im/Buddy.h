#pragma once
// One entry of the signed-in account's buddy list.

#include <string>

namespace services::im {

// Whether the two accounts follow each other; a request still waiting for an answer is
// NotFollowed with isPendingApproval set.
enum class FollowState { NotFollowed = 0, Followed = 1, FollowedBy = 2, FollowedBoth = 3 };

struct Buddy {
  std::string username;
  FollowState followState = FollowState::NotFollowed;
  bool isPendingApproval = false;

  bool operator==(const Buddy&) const = default;
};

}  // namespace services::im
