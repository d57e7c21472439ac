#include "Messaging/MessageViewController.h"

#include "Account/DoctorInfo.h"
#include "Account/NewLoginViewController.h"
#include "Messaging/MessagingTexts.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/HudHelper.h"
#include "base/Value.h"
#include "services/im/Client.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarItem.h"

namespace {

namespace texts = MessagingTexts::Message;

constexpr int kMessageTab = 1;
constexpr int kManyUnreadFrom = 100;
constexpr double kRightButtonSide = 30;

}  // namespace

void MessageViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setNavRightBtn();
}

void MessageViewController::setNavRightBtn() {
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, kRightButtonSide, kRightButtonSide});
  button->setImage(ui::Image::named("messageAdd"));
  button->setAccessibilityLabel(texts::kRightButtonLabel);
  auto self = selfAs<MessageViewController>();
  button->addTarget(self, &MessageViewController::rightDown, ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
}

void MessageViewController::rightDown() {
  // Only the visitor's way is built so far; the signed-in doctor's drawer is not.
  if (!DoctorInfo::doctorInfo().pid.empty()) return;
  auto login = AllocDeallocViewController::create<NewLoginViewController>();
  presentViewController(ui::NavigationController::create(login), true);
}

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
  badgeButton_->setBadgeValue(count < kManyUnreadFrom ? *value : std::string(texts::kManyUnread));
}

void MessageViewController::observe(UnreadCounter& counter) {
  counter.addObserver(std::weak_ptr<UnreadCounter::Observer>(selfAs<MessageViewController>()));
}

void MessageViewController::unreadCountChanged(int count) {
  if (count < 1) {
    reloadBadgeValue(std::nullopt);
    tabBarItem()->setBadgeValue(std::nullopt);
  } else {
    reloadBadgeValue(std::to_string(count));
  }
}

void MessageViewController::conversationsChanged() {
  dataSource_ = services::im::Client::shared()->conversations();
  HudHelper::hideHUDForView(view());
}
