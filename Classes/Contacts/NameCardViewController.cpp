#include "Contacts/NameCardViewController.h"

#include <string>

#include "Account/DoctorInfo.h"
#include "Contacts/InvitationManager.h"
#include "Shell/BadgeValueButton.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "net/HttpTask.h"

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

  const base::Value parameters = {{"userid", doctor.pid}, {"sign", ApiSign::user(doctor.pid)}};
  std::weak_ptr<NameCardViewController> weak = weakSelf<NameCardViewController>();
  ApiSessionManager::manager()->GET(
      kRelationPath, parameters,
      [weak](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        auto self = weak.lock();
        if (!self || base::intValue(base::member(reply, "code")) != 0) return;
        const base::Value& list = base::member(reply, "data");
        self->dataArray_ = list.is_array() ? list : base::Value::array();
      },
      [](const std::shared_ptr<net::HttpTask>&, const net::Error&) {});
}
