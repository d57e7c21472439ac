#pragma once
// What the real-name feed view asks of the screen that holds it.

#include <string>

#include "Circle/RelaNameMode.h"

class relaNameViewDelegate {
 public:
  virtual ~relaNameViewDelegate() = default;
  // The page of `post`.
  virtual void goDeatilViewControllerForRelaNameDetailView(const RelaNameMode& /*post*/) {}
  // A friend request to the doctor `pid`.
  virtual void showAddFriendViewController(const std::string& /*pid*/) {}
  virtual void goOnSelfViewcontrollerForRelaNameView() {}
  // The notices of the feed `number` (1 real-name, 2 anonymous).
  virtual void goNottificationCenterViewController(int /*number*/) {}
  // The profile editor.
  virtual void pushUserInformationViewController() {}
  virtual void shareTheMessage(const RelaNameMode& /*post*/) {}
  // The feed has loaded: the counters are due again.
  virtual void loadingNewInforMation(const std::string& /*ignored*/) {}
};
