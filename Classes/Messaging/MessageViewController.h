#pragma once
// The root screen of the message tab: the conversations of the signed-in IM account and
// the unread badge of the tab.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"

namespace services::im {
class Conversation;
}

class BadgeValueButton;

class MessageViewController : public BasicViewController {
 public:
  void viewDidLoad() override;

  // The navigation bar's right button (picture "messageAdd", 30 by 30 points).
  void setNavRightBtn();
  // The right button's action: a visitor is asked to log in, modally over the tab shell.
  void rightDown();

  // Makes the tab's badge and pins it to the message tab of the tab shell.
  void addBadgeButton();
  // The count as the badge's text, "99+" from 100 on; nothing hides the badge.
  void reloadBadgeValue(const std::optional<std::string>& value);
  // Reloads the conversations from the IM service and hides the screen's progress overlay.
  void refreshDataSource();

  const std::shared_ptr<BadgeValueButton>& badgeButton() const { return badgeButton_; }
  const std::vector<std::shared_ptr<services::im::Conversation>>& dataSource() const { return dataSource_; }

 private:
  std::shared_ptr<BadgeValueButton> badgeButton_;
  std::vector<std::shared_ptr<services::im::Conversation>> dataSource_;
};
