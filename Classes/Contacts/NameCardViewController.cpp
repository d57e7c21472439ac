#include "Contacts/NameCardViewController.h"

#include <string>

#include "Account/DoctorInfo.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/InvitationManager.h"
#include "Tool/BadgeValueButton.h"

namespace {

constexpr int kNameCardTab = 2;

}  // namespace

void NameCardViewController::addBadgeButton() {
  badgeButton_ = BadgeValueButton::create();
  badgeButton_->setBadgeValue(std::string("1"));
  badgeButton_->badgeValueWithViewController(*this, kNameCardTab);
}

void NameCardViewController::getFriendArray() {
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  if (doctor.pid.empty()) {
    applyCount_ = 0;
    if (badgeButton_) badgeButton_->setBadgeValue(std::nullopt);
    dataArray_ = base::Value::array();
    addSubviewWithNoData(view(), kNoDataTag);
    return;
  }
  removeErrorView(view(), kNoDataTag);

  const auto applies = InvitationManager::sharedInstance()->applyEmtitiesWithloginUser(doctor.huanxin_username);
  applyCount_ = applies ? static_cast<int>(applies->size()) : 0;
  if (badgeButton_) {
    badgeButton_->setBadgeValue(applyCount_ > 0 ? std::optional<std::string>(std::to_string(applyCount_))
                                                : std::nullopt);
  }

  std::weak_ptr<NameCardViewController> weak = weakSelf<NameCardViewController>();
  ContactsApi::relations([weak](const ApiAnswer<base::Value>& answer) {
    auto self = weak.lock();
    if (self && answer.isAccepted()) self->dataArray_ = answer.value();
  });
}
