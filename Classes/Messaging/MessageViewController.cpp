#include "Messaging/MessageViewController.h"

#include "Shell/BadgeValueButton.h"
#include "Tool/HudHelper.h"
#include "base/Value.h"
#include "services/im/Client.h"

namespace {

constexpr int kMessageTab = 1;
constexpr int kManyUnreadFrom = 100;

}  // namespace

void MessageViewController::addBadgeButton() {
  badgeButton_ = BadgeValueButton::create();
  badgeButton_->setBadgeValue(std::string("1"));
  badgeButton_->badgeValueWithViewController(*this, kMessageTab);
}

void MessageViewController::reloadBadgeValue(const std::optional<std::string>& value) {
  if (!badgeButton_) return;
  if (!value) {
    badgeButton_->setBadgeValue(std::nullopt);
    return;
  }
  const int count = base::intValue(*value);
  badgeButton_->setBadgeValue(count < kManyUnreadFrom ? *value : std::string(kManyUnread));
}

void MessageViewController::refreshDataSource() {
  dataSource_ = services::im::Client::shared()->conversations();
  HudHelper::hideHUDForView(view());
}
