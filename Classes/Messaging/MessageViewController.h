#pragma once
// The root screen of the message tab: the conversations of the signed-in IM account and
// the unread badge of the tab, both kept up to date by the unread counter it observes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Messaging/UnreadCounter.h"
#include "Tool/BasicViewController.h"

namespace services::im {
class Conversation;
}

class BadgeValueButton;

class MessageViewController : public BasicViewController, public UnreadCounter::Observer {
 public:
  void viewDidLoad() override;

  // The navigation bar's right button (picture "messageAdd", 30 by 30 points).
  void setNavRightBtn();
  // The right button's action: a visitor is asked to log in, modally over the tab shell.
  void rightDown();

  // Makes the tab's badge and pins it to the message tab of the tab shell.
  void addBadgeButton();
  // From now on the counter's count shows on the badge, and a conversation that went away
  // leaves the list.
  void observe(UnreadCounter& counter);

  const std::vector<std::shared_ptr<services::im::Conversation>>& dataSource() const { return dataSource_; }

  // The count on the badge, "99+" from 100 on; none hides the badge and the tab item's own.
  void unreadCountChanged(int count) override;
  // Reloads the conversations from the IM service and hides the screen's progress overlay.
  void conversationsChanged() override;

 private:
  void reloadBadgeValue(const std::optional<std::string>& value);

  std::shared_ptr<BadgeValueButton> badgeButton_;
  std::vector<std::shared_ptr<services::im::Conversation>> dataSource_;
};
