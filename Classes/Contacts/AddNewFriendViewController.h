#pragma once
// "添加新朋友" of the contacts: the friend search above the find-colleagues menu, whose taps
// and searches are logged; the results follow the keyword the bar shows, with "无结果" once
// it was searched and found nobody.

#include "Contacts/FriendSearchMenuViewController.h"

class AddNewFriendViewController : public FriendSearchMenuViewController {
 public:
  AddNewFriendViewController()
      : FriendSearchMenuViewController({.logsEvents = true,
                                        .followsTheBar = true,
                                        .activatesSearchOnEditing = true,
                                        .firstHeaderHeight = kThinHeight,
                                        .resultsBackground = std::nullopt}) {}
};
