#include "Contacts/InviteFriendViewController.h"

namespace {
constexpr const char* kTitle = "邀请好友";
}  // namespace

void InviteFriendViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
}
