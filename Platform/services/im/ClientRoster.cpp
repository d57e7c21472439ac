/*
 * Keeps in-memory copies of the account's buddies and groups, guarded by mutex_, and sends roster
 * changes to the service through the transport. A request made while nobody is logged in fails
 * without reaching the transport. Otherwise the cached list changes once the service has agreed,
 * the delegate is told next, and the caller's completion runs last. Removing a buddy locally is
 * the exception, since it needs no answer from the service. Transport callbacks that touch the
 * client hold it weakly, so when it is gone they return without calling the completion.
 */
#include "services/im/Client.h"

#include <algorithm>
#include <utility>

#include "base/RunLoop.h"
#include "services/im/ClientDelegate.h"
#include "services/im/ClientInternal.h"
#include "services/im/Transport.h"

namespace services::im {

// MARK: - Buddies

void Client::updateBuddy(const std::string& username, std::optional<Buddy> buddy) {
  std::vector<Buddy> list;
  {
    std::lock_guard lock(mutex_);
    // The user name is the key, so a known buddy is overwritten in place and keeps its position,
    // while a new one goes to the end. With no buddy given the entry is erased: from [ann, bob],
    // passing "ann" and nullopt leaves [bob]. Erasing a name that is not listed changes nothing,
    // but the delegate is still told.
    auto found = std::find_if(buddies_.begin(), buddies_.end(), [&](const Buddy& b) { return b.username == username; });
    if (buddy) {
      if (found != buddies_.end()) {
        *found = *buddy;
      } else {
        buddies_.push_back(*buddy);
      }
    } else if (found != buddies_.end()) {
      buddies_.erase(found);
    }
    // Copied under the lock, so the delegate gets the list exactly as this change left it, even if
    // another thread alters buddies_ before the notification is delivered.
    list = buddies_;
  }
  notify([list](ClientDelegate& d) { d.didUpdateBuddyList(list); });
}

// Returns a copy, because a reference would be read after the lock is released.
std::vector<Buddy> Client::buddyList() const {
  std::lock_guard lock(mutex_);
  return buddies_;
}

void Client::asyncFetchBuddyList(std::function<void(std::vector<Buddy>, std::optional<Error>)> completion) {
  if (!isLoggedIn()) {
    if (completion) {
      // Posted rather than called directly, so the completion does not run inside the caller's own
      // call.
      base::RunLoop::main().post([completion] {
        completion({}, makeError(Error::Code::NotLoggedIn, "log in before fetching buddies"));
      });
    }
    return;
  }
  transport_->fetchBuddies([weak = weak_from_this(), completion](std::vector<Buddy> buddies, std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    // A failed fetch leaves the cached buddies as they were and tells only the completion; the
    // delegate hears of successful fetches alone.
    if (!error) {
      {
        std::lock_guard lock(self->mutex_);
        self->buddies_ = buddies;
      }
      self->notify([buddies](ClientDelegate& d) { d.didUpdateBuddyList(buddies); });
    }
    if (completion) completion(std::move(buddies), std::move(error));
  });
}

void Client::addBuddy(const std::string& username, const std::string& message, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  if (username.empty() || username == loginUsername()) {
    return complete(std::move(completion), makeError(Error::Code::InvalidUsername, "no such user to befriend"));
  }
  transport_->addBuddy(username, message, [weak = weak_from_this(), username, completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    // Added only after the service took the request; a refused one leaves no trace in the list.
    if (!error) self->updateBuddy(username, Buddy{username, FollowState::NotFollowed, true});
    if (completion) completion(error);
  });
}

void Client::acceptBuddyRequest(const std::string& username, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  transport_->acceptBuddy(username, [weak = weak_from_this(), username, completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) {
      // Replaces the entry if the user is already listed, for instance from an own earlier
      // request, so accepting cannot produce a duplicate.
      self->updateBuddy(username, Buddy{username, FollowState::FollowedBoth, false});
      self->notify([username](ClientDelegate& d) { d.didAcceptBuddySucceed(username); });
    }
    if (completion) completion(error);
  });
}

void Client::declineBuddyRequest(const std::string& username, const std::string& reason, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  // Declining changes nothing in the cached list, so the completion goes straight to the transport
  // and needs no client to be alive when the answer comes.
  transport_->declineBuddy(username, reason, std::move(completion));
}

void Client::removeBuddy(const std::string& username, bool removeFromRemote, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  // Without removeFromRemote only the cached list changes. The service is not asked, so the next
  // successful fetch replaces the list with whatever the service holds.
  if (!removeFromRemote) {
    updateBuddy(username, std::nullopt);
    return complete(std::move(completion), std::nullopt);
  }
  transport_->removeBuddy(username, [weak = weak_from_this(), username, completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) self->updateBuddy(username, std::nullopt);
    if (completion) completion(error);
  });
}

void Client::blockBuddy(const std::string& username, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  transport_->blockUser(username, [weak = weak_from_this(), username, completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    // A blocked user leaves the buddy list as a removed one does.
    if (!error) self->updateBuddy(username, std::nullopt);
    if (completion) completion(error);
  });
}

// MARK: - Groups

void Client::updateGroup(const Group& group, bool remove) {
  std::vector<Group> list;
  {
    std::lock_guard lock(mutex_);
    // Groups are matched by groupId alone, so a changed name or member list still finds and
    // replaces the old entry. Removing an unknown group leaves the list alone but notifies
    // nonetheless.
    auto found =
        std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.groupId == group.groupId; });
    if (remove) {
      if (found != groups_.end()) groups_.erase(found);
    } else if (found != groups_.end()) {
      *found = group;
    } else {
      groups_.push_back(group);
    }
    list = groups_;
  }
  notify([list](ClientDelegate& d) { d.didUpdateGroupList(list, std::nullopt); });
}

std::vector<Group> Client::groupList() const {
  std::lock_guard lock(mutex_);
  return groups_;
}

void Client::asyncFetchMyGroupsList(std::function<void(std::vector<Group>, std::optional<Error>)> completion) {
  if (!isLoggedIn()) {
    if (completion) {
      base::RunLoop::main().post(
          [completion] { completion({}, makeError(Error::Code::NotLoggedIn, "log in before fetching groups")); });
    }
    return;
  }
  transport_->fetchGroups([weak = weak_from_this(), completion](std::vector<Group> groups, std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    // The lock lives only as long as this block, so the notification below runs without it. Unlike
    // the buddy fetch, the delegate is told of failures too, with the error beside the list the
    // transport delivered.
    if (!error) {
      std::lock_guard lock(self->mutex_);
      self->groups_ = groups;
    }
    self->notify([groups, error](ClientDelegate& d) { d.didUpdateGroupList(groups, error); });
    if (completion) completion(std::move(groups), std::move(error));
  });
}

void Client::asyncLeaveGroup(const std::string& groupId, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  // Starts with a group that has nothing but its id, which serves when the group is not in the
  // cached list. A listed group replaces it, and is copied now because updateGroup erases the
  // entry before didLeaveGroup hands the details to the delegate.
  Group group{groupId, {}, false, {}, {}};
  for (const auto& g : groupList()) {
    if (g.groupId == groupId) group = g;
  }
  transport_->leaveGroup(groupId, [weak = weak_from_this(), group, completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) {
      self->updateGroup(group, true);
      self->notify([group](ClientDelegate& d) { d.didLeaveGroup(group, GroupLeaveReason::UserLeave, std::nullopt); });
    }
    if (completion) completion(error);
  });
}

}  // namespace services::im
