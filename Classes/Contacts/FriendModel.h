#pragma once
// A colleague on the IM service as name cards and lists need one.

#include <string>

struct FriendModel {
  std::string userId;    // the doctor's identifier
  std::string username;  // the IM user name
  std::string realname;
  std::string avatarImageUrl;
  std::string mobile;
};
