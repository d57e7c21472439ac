#include "Contacts/ApplyViewController.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Contacts/InvitationManager.h"
#include "services/im/Client.h"

namespace {
// A text member; anything else counts as missing.
std::string textMember(const base::Value& object, std::string_view key) {
  const base::Value& value = base::member(object, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}
}  // namespace

std::shared_ptr<ApplyViewController> ApplyViewController::shareController() {
  static const std::shared_ptr<ApplyViewController> shared = std::make_shared<ApplyViewController>();
  return shared;
}

void ApplyViewController::addNewApply(const base::Value& apply) {
  auto manager = InvitationManager::sharedInstance();
  const std::string loginName = services::im::Client::shared()->loginUsername();
  dataSource_.clear();
  if (!loginName.empty())
    dataSource_ = manager->applyEmtitiesWithloginUser(loginName).value_or(std::vector<ApplyEntity>{});

  if (!apply.is_object() || apply.empty()) return;
  const std::string username = textMember(apply, "username");
  if (username.empty()) return;
  const int style = base::intValue(base::member(apply, "applyStyle"));
  // One pending application per applicant and style: a repeated one keeps the first message and place.
  const bool pending = std::any_of(dataSource_.begin(), dataSource_.end(), [&](const ApplyEntity& entity) {
    return entity.style == style && entity.applicantUsername == username;
  });
  if (pending) return;

  ApplyEntity entity;
  entity.applicantUsername = username;
  entity.style = style;
  entity.reason = textMember(apply, "applyMessage");
  entity.receiverUsername = loginName;
  entity.groupId = textMember(apply, "groupId");
  entity.groupSubject = textMember(apply, "groupname");
  manager->addInvitation(entity, loginName);
  dataSource_.insert(dataSource_.begin(), entity);
}
