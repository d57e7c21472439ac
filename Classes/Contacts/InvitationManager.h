#pragma once
// The pending friend applications of each IM account, kept in the user defaults under the
// account's IM user name as a keyed archive of the list, oldest first. Nothing is held in
// memory: every operation reads the account's whole list and writes it back when it changes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Contacts/ApplyEntity.h"

class InvitationManager {
 public:
  static std::shared_ptr<InvitationManager> sharedInstance();

  // Appends the application to the account's list; no duplicate test. Nothing happens
  // without an account name.
  void addInvitation(const ApplyEntity& entity, const std::string& loginUser);
  // Removes the first stored application with the same groupId and applicantUsername.
  void removeInvitation(const ApplyEntity& entity, const std::string& loginUser);
  // The account's list; nothing without an account name or a stored list.
  std::optional<std::vector<ApplyEntity>> applyEmtitiesWithloginUser(const std::string& loginUser);

 private:
  InvitationManager() = default;
  void store(const std::vector<ApplyEntity>& entities, const std::string& loginUser);
};
