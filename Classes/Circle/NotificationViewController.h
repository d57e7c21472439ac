#pragma once
// The circle's notices of one feed: "我的实名通知" (number 1) or "我的匿名八卦" (number 2).
// So far the titled screen; the notices themselves come with the list.

#include <string>

#include "Tool/BasicViewController.h"

class NotificationViewController : public BasicViewController {
 public:
  // Set before the screen is shown: which feed, and its unread count as the feed showed it.
  int number() const { return number_; }
  void setNumber(int number) { number_ = number; }
  const std::string& notificationUnread() const { return notificationUnread_; }
  void setNotificationUnread(std::string unread) { notificationUnread_ = std::move(unread); }

  void viewDidLoad() override;

 private:
  int number_ = 0;
  std::string notificationUnread_;
};
