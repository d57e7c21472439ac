#pragma once
// A second find-colleagues menu, "添加新朋友", that nothing in the application opens: the
// same search and menu, logging nothing, its results on a red ground. Cancelling keeps the
// rows found for the next search.

#include "Contacts/FriendSearchMenuViewController.h"

class ToolAddFriendViewController : public FriendSearchMenuViewController {
 public:
  ToolAddFriendViewController()
      : FriendSearchMenuViewController({.logsEvents = false,
                                        .followsTheBar = false,
                                        .activatesSearchOnEditing = false,
                                        .firstHeaderHeight = kSpacedHeaderHeight,
                                        .resultsBackground = ui::Color::redColor()}) {}
};
