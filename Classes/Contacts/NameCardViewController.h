#pragma once
// The root screen of the name-card tab: the doctor's colleagues and friends, and the tab's
// badge counting the friend applications still waiting for an answer.

#include <memory>

#include "Tool/BasicViewController.h"
#include "base/Value.h"

class BadgeValueButton;

class NameCardViewController : public BasicViewController {
 public:
  // Makes the tab's badge and pins it to the name-card tab of the tab shell.
  void addBadgeButton();
  // Counts the stored pending applications of the signed-in doctor into the tab's badge and
  // reloads the colleagues from the server; without a signed-in doctor it shows no friends.
  void getFriendArray();

 private:
  std::shared_ptr<BadgeValueButton> badgeButton_;
  int applyCount_ = 0;
  // The colleagues of the last successful reply.
  base::Value dataArray_ = base::Value::array();
};
