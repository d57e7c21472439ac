#pragma once
// One doctor of a find or search list of colleagues, as the server's rows give him.

#include <string>

struct SearchFriendModel {
  std::string photo;
  std::string pid;
  std::string realname;
  std::string hospital;
  std::string job;
  std::string subject2;  // the department
};
