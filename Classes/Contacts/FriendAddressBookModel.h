#pragma once
// One person of the address-book friends list: a contact read from the phone (name and
// number only), or what the server says of that number.

#include <string>

struct FriendAddressBookModel {
  // What the server says of the number.
  enum State : int { Doctor = 0, NotInvited = 1, Friend = 2, Invited = 3 };

  std::string name;
  std::string phoneNo;
  int state = NotInvited;
  std::string pid;  // the doctor's identifier when the number belongs to a user
};
