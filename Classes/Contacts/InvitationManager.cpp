/*
 * Adds, removes and reads the applications stored for one account. A change loads the list through
 * applyEmtitiesWithloginUser, edits that copy and hands it to store, which replaces the archive
 * under the account's name. Reading and writing both go through ApplyList, so its encoder and
 * decoder must agree on the key.
 */
#include "Contacts/InvitationManager.h"

#include <algorithm>

#include "base/UserDefaults.h"

namespace {

// The stored list: an array object whose entries are the applications, as the phone
// archived its mutable arrays.
struct ApplyList : base::Archivable {
  std::vector<std::shared_ptr<ApplyEntity>> entities;

  // Written as the object's class name in the archive; lists already stored on a device carry it,
  // so it has to stay as it is.
  static constexpr std::string_view kClassName = "NSMutableArray";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(base::Coder& coder) const override { coder.encode("NS.objects", entities); }
  static std::shared_ptr<ApplyList> initWithCoder(const base::Coder& coder) {
    auto list = std::make_shared<ApplyList>();
    list->entities = coder.decodeObjects<ApplyEntity>("NS.objects");
    return list;
  }
};

}  // namespace

std::shared_ptr<InvitationManager> InvitationManager::sharedInstance() {
  static const std::shared_ptr<InvitationManager> shared(new InvitationManager());
  return shared;
}

void InvitationManager::addInvitation(const ApplyEntity& entity, const std::string& loginUser) {
  if (loginUser.empty()) return;
  auto entities = applyEmtitiesWithloginUser(loginUser).value_or(std::vector<ApplyEntity>{});
  entities.push_back(entity);
  store(entities, loginUser);
}

void InvitationManager::removeInvitation(const ApplyEntity& entity, const std::string& loginUser) {
  if (loginUser.empty()) return;
  auto entities = applyEmtitiesWithloginUser(loginUser).value_or(std::vector<ApplyEntity>{});
  // Other fields play no part in the match; of two entries with the same pair, the earlier goes
  // and the later stays.
  auto twin = std::find_if(entities.begin(), entities.end(), [&](const ApplyEntity& stored) {
    return stored.groupId == entity.groupId && stored.applicantUsername == entity.applicantUsername;
  });
  if (twin != entities.end()) entities.erase(twin);
  // Saved even when nothing matched, so an account without a stored list ends up with an empty
  // one.
  store(entities, loginUser);
}

std::optional<std::vector<ApplyEntity>> InvitationManager::applyEmtitiesWithloginUser(const std::string& loginUser) {
  if (loginUser.empty()) return std::nullopt;
  auto data = base::UserDefaults::standard().dataForKey(loginUser);
  if (!data) return std::nullopt;
  std::vector<ApplyEntity> entities;
  // A value that is no readable archive reads as an empty list.
  if (auto list = base::KeyedArchiver::unarchiveObjectWithData<ApplyList>(*data))
    for (const auto& entity : list->entities) entities.push_back(*entity);
  return entities;
}

void InvitationManager::store(const std::vector<ApplyEntity>& entities, const std::string& loginUser) {
  ApplyList list;
  for (const auto& entity : entities) list.entities.push_back(std::make_shared<ApplyEntity>(entity));
  // When archiving yields nothing, the list stored before is left in place.
  if (auto data = base::KeyedArchiver::archivedDataWithRootObject(list))
    base::UserDefaults::standard().setData(*data, loginUser);
}
