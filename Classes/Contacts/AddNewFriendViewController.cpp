#include "Contacts/AddNewFriendViewController.h"

namespace {
constexpr const char* kTitle = "添加新朋友";
}  // namespace

void AddNewFriendViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
}
