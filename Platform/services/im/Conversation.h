#pragma once
// The conversation with one peer (a user or a group) as the local store holds it: its
// messages in time order, its unread count and its latest message. Made by the client on
// demand; safe to use from any thread (screens load history on queues of their own). A
// message loaded twice while a screen holds it is the same object. Messages received while
// the store could not take them are kept by the client until it can: they count, read, load
// and go as the stored ones do, and a conversation made while the store could not be opened
// reads the store once it opens.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/im/Error.h"
#include "services/im/MessageRecord.h"
#include "services/im/Store.h"

namespace services::im {

class Client;
class Message;

class Conversation {
 public:
  using MessagePtr = std::shared_ptr<Message>;

  const std::string& chatter() const { return chatter_; }
  bool isGroup() const { return isGroup_; }

  MessagePtr latestMessage();
  std::size_t unreadMessagesCount();

  // Mark messages read or unread; the client tells its delegates when the unread count changed.
  bool markAllMessagesAsRead(bool read = true);
  bool markMessageWithId(const std::string& messageId, bool read);

  // Up to `count` messages older than `beforeTimestamp` (milliseconds since 1970), oldest first.
  std::vector<MessagePtr> loadNumbersOfMessages(std::size_t count, std::int64_t beforeTimestamp);
  // The message with that id in this conversation, or null.
  MessagePtr loadMessage(const std::string& messageId);

  // Keeps a message in this conversation (a call record, an own note); it takes this
  // conversation as its peer.
  std::optional<Error> insertMessage(const MessagePtr& message);
  bool removeMessage(const MessagePtr& message);
  bool removeMessageWithId(const std::string& messageId);
  void removeAllMessages();

  // Writes the message's extension and played flag back to the store. The extension must
  // be a dictionary (or nothing).
  std::optional<Error> updateMessageExt(const MessagePtr& message);

 private:
  friend class Client;
  Conversation(std::string chatter, bool isGroup, std::string account, std::shared_ptr<Store> store,
               std::weak_ptr<Client> client);

  // The account's store, null until it can be opened; attach gives it once it is.
  std::shared_ptr<Store> store();
  void attach(const std::shared_ptr<Store>& store);
  // This conversation's received messages the store does not hold yet, in the order they came.
  std::vector<MessagePtr> unstored() const;
  // Drops those of them with the id (all of them for an empty id); answers what went.
  std::vector<MessagePtr> dropUnstored(const std::string& messageId);

  // The live object for a stored record: the one a screen already holds, else a new one.
  MessagePtr intern(const MessageRecord& record);
  // The same for a row read as stored; a new object reads its bodies and extension when asked.
  MessagePtr intern(Store::StoredMessage&& stored);
  template <typename Make>
  MessagePtr intern(const std::string& messageId, Make make);
  // The live object of a message received now, holding the record as it came.
  MessagePtr internReceived(MessageRecord record);
  // Stores a message (new or changed) and keeps its object live.
  // Whether the store took the message; when not, `why` says what of it.
  bool save(const MessagePtr& message, db::Failure* why = nullptr);
  void forget(const std::string& messageId);
  void unreadCountChanged();
  // A write of the store failed (None: it did not): the client tells it as the storage's.
  void storeFailed(db::Failure why);

  const std::string chatter_;
  const bool isGroup_;
  const std::string account_;
  std::shared_ptr<Store> store_;  // under mutex_
  std::weak_ptr<Client> client_;
  // Notes a live message whose flag may say unread. With mutex_ held.
  void noteUnreadLocked(const MessagePtr& message);

  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<Message>> live_;
  std::size_t sweepAt_ = 64;
  // The live messages that may be unread, so that marking all read touches those alone, not
  // every message a screen holds.
  std::vector<std::weak_ptr<Message>> mayBeUnread_;
  std::size_t unreadSweepAt_ = 64;
};

}  // namespace services::im
