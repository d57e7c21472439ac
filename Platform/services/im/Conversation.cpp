/*
 * Serves one chat from two sources, the rows of the account's store and the received messages the
 * client still holds for it, and joins them whenever it counts, loads, marks or removes. Records
 * become objects through intern, which keeps weak pointers by message id, so that an object in use
 * is found again instead of made twice. mutex_ guards the store pointer, that map and the list of
 * possibly unread objects. Calls to the store and the client are made with the mutex released, and
 * a change of the unread count is announced last, after the data has changed.
 */
#include "services/im/Conversation.h"

#include <algorithm>
#include <utility>

#include "base/Clock.h"
#include "services/im/Client.h"
#include "services/im/ClientDelegate.h"
#include "services/im/Message.h"
#include "services/im/Store.h"

namespace services::im {

Conversation::Conversation(std::string chatter, bool isGroup, std::string account, std::shared_ptr<Store> store,
                           std::weak_ptr<Client> client)
    : chatter_(std::move(chatter)),
      isGroup_(isGroup),
      account_(std::move(account)),
      store_(std::move(store)),
      client_(std::move(client)) {}

std::shared_ptr<Store> Conversation::store() {
  // The pointer is copied out under the lock, so a caller goes on with its own reference while
  // attach may be setting the member on another thread.
  std::lock_guard lock(mutex_);
  return store_;
}

void Conversation::attach(const std::shared_ptr<Store>& store) {
  std::lock_guard lock(mutex_);
  // The first store wins: a later attach changes nothing, so the rows and live objects of one
  // conversation come from a single store.
  if (!store_) store_ = store;
}

std::vector<Conversation::MessagePtr> Conversation::unstored() const {
  // The client is held weakly. Once it is gone there are no unstored messages to speak of, and the
  // methods work on the store alone.
  auto client = client_.lock();
  return client ? client->unstoredOf(account_, chatter_) : std::vector<MessagePtr>{};
}

std::vector<Conversation::MessagePtr> Conversation::dropUnstored(const std::string& messageId) {
  auto client = client_.lock();
  return client ? client->dropUnstored(account_, chatter_, messageId) : std::vector<MessagePtr>{};
}

void Conversation::noteUnreadLocked(const MessagePtr& message) {
  mayBeUnread_.push_back(message);
  // The new entry is added before the sweep, which drops objects that are gone or read by now. The
  // next sweep waits until the list has doubled: with 64 entries of which 40 stay, it comes at 80;
  // with 10 left, at 64 again. So the cost of sweeping stays small for each message noted.
  if (mayBeUnread_.size() < unreadSweepAt_) return;
  std::erase_if(mayBeUnread_, [](const auto& weak) {
    auto message = weak.lock();
    return !message || message->isRead();
  });
  unreadSweepAt_ = std::max<std::size_t>(64, mayBeUnread_.size() * 2);
}

// Looks up and makes under one lock, so two threads that load the same id at once get the same
// object. make runs with mutex_ held and must not call back into a method that takes it.
template <typename Make>
Conversation::MessagePtr Conversation::intern(const std::string& messageId, Make make) {
  std::lock_guard lock(mutex_);
  // A missing id gets an empty weak pointer here, which locks to null just as an expired one does,
  // so both cases go on to make a new object.
  auto& slot = live_[messageId];
  if (auto message = slot.lock()) return message;
  auto message = make();
  slot = message;
  // A message received now is made unread, and one read from the store may be.
  if (!message->isRead()) noteUnreadLocked(message);
  // The entry just filled survives this sweep, since the local pointer still holds its object. The
  // limit doubles as for the unread list: 64 ids with 50 alive put the next sweep at 100.
  if (live_.size() >= sweepAt_) {
    std::erase_if(live_, [](const auto& entry) { return entry.second.expired(); });
    sweepAt_ = std::max<std::size_t>(64, live_.size() * 2);
  }
  return message;
}

// A live object wins over the record: it is returned as it is and the record's fields are not
// merged into it.
Conversation::MessagePtr Conversation::intern(const MessageRecord& record) {
  return intern(record.messageId, [&] { return Message::create(record); });
}

Conversation::MessagePtr Conversation::intern(Store::StoredMessage&& stored) {
  // The key is copied into the map before the record is moved into a new message.
  return intern(stored.record.messageId, [&] {
    return Message::create(std::move(stored.record), std::move(stored.bodies), std::move(stored.ext));
  });
}

Conversation::MessagePtr Conversation::internReceived(MessageRecord record) {
  // Tells afterwards whether the lambda ran, and so whether the record was moved away. When an
  // object was already live, the record is still whole and can be moved into it below.
  bool made = false;
  // The key is copied into the map before the record is moved into a new message.
  auto message = intern(record.messageId, [&] {
    made = true;
    return Message::create(std::move(record));
  });
  if (made) return message;
  // Both flags are read before the update, which overwrites the old one and empties the record
  // that carries the new one.
  const bool wasRead = message->isRead();
  const bool unread = !record.isRead;
  message->update([&](MessageRecord& r) { r = std::move(record); });
  // A new object was noted by intern already. Here just the turn from read to unread needs a note,
  // or marking all as read would pass this object by.
  if (wasRead && unread) {
    std::lock_guard lock(mutex_);
    noteUnreadLocked(message);
  }
  return message;
}

bool Conversation::save(const MessagePtr& message, db::Failure* why) {
  // The peer and the id are written into the message itself before the snapshot is taken, so the
  // object, the row and the key in live_ agree. After a failed save the id stays, and another try
  // uses the same one.
  message->update([&](MessageRecord& r) {
    r.conversationChatter = chatter_;
    if (r.messageId.empty()) r.messageId = MessageRecord::newMessageId();
  });
  auto record = message->record();
  auto store = this->store();
  if (!store) {
    if (why) *why = db::Failure::NotNow;
    return false;
  }
  if (!store->saveMessage(record, why)) return false;
  std::lock_guard lock(mutex_);
  // Done once the store has the row. From here on a load of this id gives the caller's own object,
  // in place of another that may have been under it.
  live_[record.messageId] = message;
  if (!record.isRead) noteUnreadLocked(message);
  return true;
}

void Conversation::forget(const std::string& messageId) {
  std::lock_guard lock(mutex_);
  // A screen may go on holding the object; it is just no longer found by its id. Its entry in the
  // unread list can stay, as the sweeps clear it.
  live_.erase(messageId);
}

void Conversation::unreadCountChanged() {
  if (auto client = client_.lock()) client->notify([](ClientDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

void Conversation::storeFailed(db::Failure why) {
  // Lets callers pass on the result of each store write without testing it first.
  if (why == db::Failure::None) return;
  if (auto client = client_.lock()) client->noteStoreFailure(why);
}

namespace {

// The latest of messages kept in the order they came: of two at the same time, the later to come.
Conversation::MessagePtr latestOf(const std::vector<Conversation::MessagePtr>& messages) {
  Conversation::MessagePtr latest;
  // The test is >=, so with times 5, 7, 7 the second 7 is the answer. An empty list gives null.
  for (const auto& message : messages)
    if (!latest || message->timestamp() >= latest->timestamp()) latest = message;
  return latest;
}

}  // namespace

Conversation::MessagePtr Conversation::latestMessage() {
  auto store = this->store();
  auto stored = store ? store->latestMessage(chatter_) : std::nullopt;
  // An unstored message came after every stored one, so it is the later at the same time.
  auto unstoredLatest = latestOf(unstored());
  // With a stored and an unstored message both at 1000 the unstored one is returned. It is already
  // an object the client holds, so it does not pass through intern.
  if (unstoredLatest && (!stored || unstoredLatest->timestamp() >= stored->timestamp)) return unstoredLatest;
  return stored ? intern(*stored) : nullptr;
}

std::size_t Conversation::unreadMessagesCount() {
  auto store = this->store();
  // The two parts add up without counting a message twice, because a message is unstored only as
  // long as the store does not hold it.
  std::size_t count = store ? store->unreadCount(chatter_) : 0;
  for (const auto& message : unstored()) count += message->isRead() ? 0 : 1;
  return count;
}

bool Conversation::markAllMessagesAsRead(bool read) {
  auto store = this->store();
  db::Failure why = db::Failure::None;
  std::size_t changed = store ? store->markAllRead(chatter_, read, &why) : 0;
  storeFailed(why);
  for (const auto& message : unstored()) {
    // Counts just the messages whose flag really turns, so marking a chat that is read already
    // tells no delegate.
    if (message->isRead() == read) continue;
    message->setIsRead(read);
    ++changed;
  }
  {
    std::lock_guard lock(mutex_);
    if (read) {
      // The objects on the unread list are the ones that can need the change, so the whole live
      // map is not walked. The list is empty afterwards, since nothing on it is unread any more.
      for (const auto& weak : mayBeUnread_)
        if (auto message = weak.lock()) message->setIsRead(true);
      mayBeUnread_.clear();
    } else {
      // The other way round the list is no help, as it leaves out the read objects: every live one
      // is turned and noted. One that was on the list already is then there twice, which does no
      // harm.
      for (auto& [id, weak] : live_) {
        if (auto message = weak.lock()) {
          message->setIsRead(false);
          mayBeUnread_.push_back(message);
        }
      }
    }
  }
  // Announced after the lock is released: mutex_ is not recursive, and a delegate asking this
  // conversation for its count from within the call would block on it.
  if (changed > 0) unreadCountChanged();
  return changed > 0;
}

bool Conversation::markMessageWithId(const std::string& messageId, bool read) {
  bool changed = false;
  bool unstoredOne = false;
  for (const auto& message : unstored()) {
    if (message->messageId() != messageId) continue;
    unstoredOne = true;
    changed = message->isRead() != read;
    message->setIsRead(read);
  }
  // An unstored message has no row to mark, so the store is asked only when the id was not among
  // them.
  if (!unstoredOne) {
    auto store = this->store();
    db::Failure why = db::Failure::None;
    changed = store && store->markRead(messageId, read, &why);
    storeFailed(why);
  }
  {
    std::lock_guard lock(mutex_);
    // find is used instead of the index operator, so that marking an id no screen holds leaves no
    // empty entry behind.
    auto found = live_.find(messageId);
    if (found != live_.end()) {
      if (auto message = found->second.lock()) {
        message->setIsRead(read);
        if (!read) noteUnreadLocked(message);
      }
    }
  }
  if (changed) unreadCountChanged();
  return changed;
}

// Takes up to count messages from the store, merges in the unstored ones by time and cuts the
// front, so the newest count remain. With count 3, stored times 10, 20, 30 and unstored 20, 40,
// the merge gives 10, 20, 20, 30, 40 and the answer is the unstored 20, then 30 and 40.
std::vector<Conversation::MessagePtr> Conversation::loadNumbersOfMessages(std::size_t count,
                                                                          std::int64_t beforeTimestamp) {
  std::vector<MessagePtr> out;
  auto store = this->store();
  if (store) {
    for (const auto& record : store->messages(chatter_, beforeTimestamp, count)) out.push_back(intern(record));
  }
  // The unstored messages take their places by time, after the stored ones of the same time,
  // as they will once written.
  const std::size_t stored = out.size();
  for (auto& message : unstored())
    if (message->timestamp() < beforeTimestamp) out.push_back(std::move(message));
  if (out.size() == stored) return out;
  // Only the tail is sorted, as the unstored messages are in the order they came and not by time.
  // A stable sort keeps that order among equal times.
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(stored), out.end(),
                   [](const MessagePtr& a, const MessagePtr& b) { return a->timestamp() < b->timestamp(); });
  // The merge needs both halves in time order, and at equal times it puts the first half, the
  // stored one, ahead.
  std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(stored), out.end(),
                     [](const MessagePtr& a, const MessagePtr& b) { return a->timestamp() < b->timestamp(); });
  if (out.size() > count) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(count));
  return out;
}

Conversation::MessagePtr Conversation::loadMessage(const std::string& messageId) {
  for (auto& message : unstored())
    if (message->messageId() == messageId) return message;
  auto store = this->store();
  auto record = store ? store->message(messageId) : std::nullopt;
  // The store finds a message by its id alone, so one that belongs to another chat has to be
  // turned away here.
  if (!record || record->conversationChatter != chatter_) return nullptr;
  return intern(*record);
}

std::optional<Error> Conversation::insertMessage(const MessagePtr& message) {
  if (!message) return Error{Error::Code::EmptyBody, "no message to insert"};
  auto record = message->record();
  if (record.bodies.empty()) return Error{Error::Code::EmptyBody, "a message needs a body"};
  if (!record.ext.is_null() && !record.ext.is_object()) {
    return Error{Error::Code::InvalidExtension, "a message extension must be a dictionary"};
  }
  // Comes after the checks, so a refused message is left as it was. A timestamp of 0 counts as
  // unset and becomes the present time in milliseconds: 1.5 seconds would give 1500. Any other
  // time is kept.
  message->update([&](MessageRecord& r) {
    r.isGroup = isGroup_;
    if (r.timestamp == 0) r.timestamp = static_cast<std::int64_t>(base::Clock::current().wallNow() * 1000);
  });
  if (!save(message)) return Error{Error::Code::StoreFailure, "the message could not be stored"};
  if (!message->isRead()) unreadCountChanged();
  return std::nullopt;
}

bool Conversation::removeMessage(const MessagePtr& message) {
  return message && removeMessageWithId(message->messageId());
}

bool Conversation::removeMessageWithId(const std::string& messageId) {
  // An empty id must stop here, since dropUnstored takes it to mean all messages of the
  // conversation.
  if (messageId.empty()) return false;
  auto dropped = dropUnstored(messageId);
  if (!dropped.empty()) {
    forget(messageId);
    if (!dropped.front()->isRead()) unreadCountChanged();
    return true;
  }
  auto store = this->store();
  auto record = store ? store->message(messageId) : std::nullopt;
  if (!record || record->conversationChatter != chatter_) return false;
  if (!store->removeMessage(messageId)) return false;
  forget(messageId);
  // Judged by the record read before the removal, as the row can no longer be asked.
  if (!record->isRead) unreadCountChanged();
  return true;
}

void Conversation::removeAllMessages() {
  const auto dropped = dropUnstored({});
  bool hadUnread = std::any_of(dropped.begin(), dropped.end(), [](const MessagePtr& m) { return !m->isRead(); });
  auto store = this->store();
  if (store) {
    // Asked before the rows go, because afterwards the count could not tell whether anything
    // unread was among them.
    const bool storedUnread = store->unreadCount(chatter_) > 0;
    if (store->removeMessages(chatter_))
      hadUnread = hadUnread || storedUnread;
    else if (dropped.empty())
      return;
  }
  {
    // Reached when the rows went, when unstored messages were dropped, or when there is no store.
    // If the store refused and nothing was dropped, the early return has left the live objects in
    // place.
    std::lock_guard lock(mutex_);
    live_.clear();
    mayBeUnread_.clear();
  }
  if (hadUnread) unreadCountChanged();
}

std::optional<Error> Conversation::updateMessageExt(const MessagePtr& message) {
  if (!message) return Error{Error::Code::InvalidArgument, "no message to update"};
  auto ext = message->ext();
  if (!ext.is_null() && !ext.is_object()) {
    return Error{Error::Code::InvalidExtension, "a message extension must be a dictionary"};
  }
  // An unstored message is written whole once the store takes it.
  for (const auto& kept : unstored()) {
    if (kept->messageId() != message->messageId()) continue;
    // The caller may hold a different object with the same id. The client's own is the one that
    // will be written, so the two fields are copied over to it.
    if (kept != message) {
      const bool played = message->isPlayed();
      kept->update([&](MessageRecord& r) {
        r.ext = ext;
        r.isPlayed = played;
      });
    }
    return std::nullopt;
  }
  auto store = this->store();
  // The row is read afresh and just two of its fields are replaced, so other fields of the
  // caller's object, such as its read flag, do not reach the store this way.
  auto stored = store ? store->message(message->messageId()) : std::nullopt;
  if (!stored || stored->conversationChatter != chatter_) {
    return Error{Error::Code::InvalidArgument, "the message is not in this conversation"};
  }
  stored->ext = std::move(ext);
  stored->isPlayed = message->isPlayed();
  if (!store->saveMessage(*stored)) return Error{Error::Code::StoreFailure, "the extension could not be stored"};
  return std::nullopt;
}

}  // namespace services::im
