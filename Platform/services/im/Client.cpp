/*
 * Keeps the shared client, carries events and answers to the main run loop, and turns application
 * life-cycle calls and service events into session, store and delegate work. A service event
 * enters through transportDidReceive, which changes the client's state first and then posts the
 * matching delegate event through notify. State is changed under mutex_, while delegates are
 * called with it released. Received messages take a slower path: they are queued, and the queue is
 * emptied before an event of another kind is handled, so delegates hear things in the order the
 * service sent them.
 */
#include "services/im/Client.h"

#include <utility>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "services/im/ClientDelegate.h"
#include "services/im/ClientInternal.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Store.h"
#include "services/im/Transport.h"

// The client's work is spread over files by area: this one holds its making, delivery to
// delegates, the application's life-cycle and the routing of service events; the session,
// messages, roster and push options have files of their own.

namespace services::im {

namespace {

std::mutex sharedMutex;
std::shared_ptr<Client>& sharedClient() {
  static std::shared_ptr<Client> client;
  return client;
}

}  // namespace

std::shared_ptr<Client> Client::shared() {
  std::lock_guard lock(sharedMutex);
  auto& client = sharedClient();
  // Built while the lock is held, so two threads asking first get the same client. The mutex is
  // not recursive: nothing reached from create may call shared() or setShared().
  if (!client) client = create(LoopbackHub::shared()->connect());
  return client;
}

void Client::setShared(std::shared_ptr<Client> client) {
  std::lock_guard lock(sharedMutex);
  sharedClient() = std::move(client);
}

std::shared_ptr<Client> Client::create(std::shared_ptr<Transport> transport) {
  // The constructor is private, which rules out make_shared. The listener is set only afterwards
  // because it needs the owning shared_ptr, which does not exist while the constructor runs.
  auto client = std::shared_ptr<Client>(new Client(std::move(transport)));
  client->transport_->setListener(client);
  return client;
}

// MARK: - Delivery on the main run loop

void Client::notify(std::function<void(ClientDelegate&)> event) {
  // The weak capture keeps a queued event from prolonging the client's life; events still queued
  // when the client goes are dropped.
  base::RunLoop::main().post([weak = weak_from_this(), event = std::move(event)] {
    auto self = weak.lock();
    if (!self) return;
    // Strong references are gathered under the lock and called after it is released, so a delegate
    // may call addDelegate or removeDelegate from its handler without deadlock. One removed by an
    // earlier delegate during the same event still hears that event.
    std::vector<std::shared_ptr<ClientDelegate>> delegates;
    {
      std::lock_guard lock(self->mutex_);
      std::erase_if(self->delegates_, [](const auto& d) { return d.expired(); });
      for (const auto& d : self->delegates_) {
        if (auto delegate = d.lock()) delegates.push_back(std::move(delegate));
      }
    }
    for (const auto& delegate : delegates) event(*delegate);
  });
}

void Client::complete(Done completion, std::optional<Error> error) {
  if (!completion) return;
  // Captures no client, unlike notify, so the caller gets its answer even if the client is gone by
  // then.
  base::RunLoop::main().post([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

void Client::completeMessage(MessageDone completion, MessagePtr message, std::optional<Error> error) {
  if (!completion) return;
  base::RunLoop::main().post([completion = std::move(completion), message = std::move(message),
                              error = std::move(error)] { completion(message, error); });
}

void Client::addDelegate(const std::weak_ptr<ClientDelegate>& delegate) {
  auto strong = delegate.lock();
  if (!strong) return;
  std::lock_guard lock(mutex_);
  for (const auto& d : delegates_) {
    // Compared by object, so a delegate added twice hears each event once and needs one removal.
    if (d.lock() == strong) return;
  }
  delegates_.push_back(delegate);
}

void Client::removeDelegate(const ClientDelegate* delegate) {
  std::lock_guard lock(mutex_);
  std::erase_if(delegates_, [&](const auto& d) {
    auto strong = d.lock();
    // Expired entries go too, which covers a delegate removing itself from its destructor, when
    // its weak pointer no longer locks.
    return !strong || strong.get() == delegate;
  });
}

// MARK: - Set-up and life-cycle

std::optional<Error> Client::registerSDK(const std::string& appKey, const std::string& apnsCertName) {
  // Exactly one '#' with text on both sides passes: "acme#chat" has it at 4 of 9 characters.
  // "#chat" fails at position 0, "acme#" because 4 + 1 equals its size, and "a#b#c" on the second
  // search. A refused key leaves the earlier one in place.
  auto hash = appKey.find('#');
  if (hash == std::string::npos || hash == 0 || hash + 1 == appKey.size() ||
      appKey.find('#', hash + 1) != std::string::npos) {
    return makeError(Error::Code::InvalidArgument, "the application key must read organisation#application");
  }
  std::lock_guard lock(mutex_);
  appKey_ = appKey;
  apnsCertName_ = apnsCertName;
  return std::nullopt;
}

void Client::applicationDidFinishLaunching(const base::Value& /*launchOptions*/) { autoLogin(); }

void Client::applicationWillResignActive() {
  // Waiting messages are written first so that the checkpoint covers them as well.
  storeUnstored();
  if (auto store = currentStore()) store->checkpoint();
}

void Client::applicationDidEnterBackground() {
  storeUnstored();
  if (auto store = currentStore()) store->checkpoint();
}

void Client::applicationWillEnterForeground() {
  storeUnstored();
  autoLogin();
}

void Client::applicationDidBecomeActive() {
  storeUnstored();
  autoLogin();
}

void Client::applicationWillTerminate() {
  storeUnstored();
  if (auto store = currentStore()) store->checkpoint();
  // Comes last, as the two steps before it work on the session's store.
  closeSession();
}

void Client::applicationDidRegisterForRemoteNotifications(const std::string& deviceToken) {
  bool bindNow;
  {
    std::lock_guard lock(mutex_);
    deviceToken_ = deviceToken;
    // Read under the same lock that stores the token. With nobody logged in, the token is only
    // kept here.
    bindNow = loggedIn_;
  }
  if (bindNow) {
    transport_->bindDeviceToken(deviceToken, [](std::optional<Error> error) {
      if (error) base::logWarning() << "im: the device token was not bound: " << *error;
    });
  }
}

void Client::applicationDidFailToRegisterForRemoteNotifications(const std::string& error) {
  base::logWarning() << "im: no device token, the service cannot push notices: " << error;
}

// MARK: - Service events

void Client::transportDidReceive(const ServerEvent& event) {
  using Kind = ServerEvent::Kind;
  // Every other event follows the messages that came before it.
  if (event.kind != Kind::Message) flushReceived();
  switch (event.kind) {
    case Kind::Message:
      // Only queued here; storing and telling delegates happen when the batch is received. For two
      // messages followed by GroupLeft, the flush above handles both before the group is touched.
      queueReceived(event.message);
      break;
    case Kind::OfflineMessagesBegin: {
      {
        std::lock_guard lock(mutex_);
        inOfflineBatch_ = true;
        // A new batch gives the store a fresh try, and messages left from a batch that never ended
        // are dropped from the list.
        storeFailedInBatch_ = false;
        offlineMessages_.clear();
      }
      notify([](ClientDelegate& d) { d.willReceiveOfflineMessages(); });
      break;
    }
    case Kind::OfflineMessagesEnd: {
      std::vector<MessagePtr> messages;
      {
        std::lock_guard lock(mutex_);
        inOfflineBatch_ = false;
        storeFailedInBatch_ = false;
        // The swap takes the list and leaves it empty in one step under the lock. The flush above
        // ran while inOfflineBatch_ was still set, so messages queued just before this event were
        // received as part of the batch.
        messages.swap(offlineMessages_);
      }
      notify([messages](ClientDelegate& d) { d.didFinishedReceiveOfflineMessages(messages); });
      // The end of the batch is told even when it brought nothing, the unread count only when it
      // brought messages.
      if (!messages.empty()) notify([](ClientDelegate& d) { d.didUnreadMessagesCountChanged(); });
      break;
    }
    case Kind::BuddyRequest:
      notify([username = event.username, text = event.text](ClientDelegate& d) {
        d.didReceiveBuddyRequest(username, text);
      });
      break;
    case Kind::BuddyAccepted:
      // Both sides now follow each other, so the entry is FollowedBoth with no approval pending.
      updateBuddy(event.username, Buddy{event.username, FollowState::FollowedBoth, false});
      notify([username = event.username](ClientDelegate& d) { d.didAcceptedByBuddy(username); });
      break;
    case Kind::BuddyDeclined:
      updateBuddy(event.username, std::nullopt);
      notify([username = event.username](ClientDelegate& d) { d.didDeclinedByBuddy(username); });
      break;
    case Kind::BuddyRemoved:
      updateBuddy(event.username, std::nullopt);
      notify([username = event.username](ClientDelegate& d) { d.didRemovedByBuddy(username); });
      break;
    case Kind::GroupJoined:
      // The flag says whether the group is removed. Joining posts no delegate event from here,
      // unlike an update.
      updateGroup(event.group, false);
      break;
    case Kind::GroupUpdated:
      updateGroup(event.group, false);
      notify([group = event.group](ClientDelegate& d) { d.groupDidUpdateInfo(group, std::nullopt); });
      break;
    case Kind::CallOffered:
    case Kind::CallAccepted:
    case Kind::CallEnded:
      receiveCallEvent(event);
      break;
    case Kind::GroupLeft:
      updateGroup(event.group, true);
      notify([group = event.group, reason = event.leaveReason](ClientDelegate& d) {
        d.didLeaveGroup(group, reason, std::nullopt);
      });
      break;
    case Kind::LoggedInElsewhere: {
      {
        std::lock_guard lock(mutex_);
        // Only the logged-in mark is cleared here; the session is not closed, so the user name and
        // store are not dropped at this point.
        loggedIn_ = false;
      }
      notify([](ClientDelegate& d) { d.didLoginFromOtherDevice(); });
      break;
    }
  }
}

void Client::reportRecordInterrupted() {
  notify([](ClientDelegate& d) { d.didInterruptRecord(); });
}

}  // namespace services::im
