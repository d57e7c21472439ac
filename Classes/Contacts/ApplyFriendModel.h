#pragma once
// A doctor who applied to become a friend, as the new-friends list shows him: what the
// server says of him, with his message and IM user name from the stored application.

#include <string>

struct ApplyFriendModel {
  std::string nickname;
  std::string userid;
  std::string photo;
  std::string subject;
  std::string hospital;
  std::string job;
  std::string reason;
  std::string huanxin_userid;
  std::string sex;  // "男" or "女"
};
