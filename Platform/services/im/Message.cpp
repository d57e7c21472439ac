/*
 * Guards one message record with a mutex, so that readers on different threads get whole copies of
 * its fields. A message built from stored texts starts without its parsed bodies and extension;
 * the first call that needs them parses them into the record under the lock and drops the text.
 * The flag getters and setters leave those texts alone, which keeps them cheap.
 */
#include "services/im/Message.h"

#include <utility>

namespace services::im {

std::shared_ptr<Message> Message::create(std::string to, std::vector<MessageBody> bodies, base::Value ext,
                                         bool isGroup) {
  MessageRecord record;
  // Copied before the next line moves the string out; in the other order the conversation would
  // get a moved-from name.
  record.conversationChatter = to;
  record.to = std::move(to);
  record.bodies = std::move(bodies);
  record.ext = std::move(ext);
  record.isGroup = isGroup;
  // A message written here counts as read from the start.
  record.isRead = true;
  return create(std::move(record));
}

std::shared_ptr<Message> Message::create(MessageRecord record) {
  return std::make_shared<Message>(Key{}, std::move(record), Stored{});
}

std::shared_ptr<Message> Message::create(MessageRecord record, std::string storedBodies, std::string storedExt) {
  return std::make_shared<Message>(Key{}, std::move(record), Stored{std::move(storedBodies), std::move(storedExt)});
}

// Needs mutex_ held, since it changes mutable members from const methods. Whatever bodies the
// record held are replaced, and clearing the text makes later calls return at once.
void Message::readStoredBodies() const {
  if (!stored_.bodies) return;
  record_.bodies = MessageRecord::bodiesFromJson(*stored_.bodies);
  stored_.bodies.reset();
}

void Message::readStoredExt() const {
  if (!stored_.ext) return;
  record_.ext = MessageRecord::extFromJson(*stored_.ext);
  stored_.ext.reset();
}

MessageRecord Message::record() const {
  std::lock_guard lock(mutex_);
  readStoredBodies();
  readStoredExt();
  return record_;
}

std::string Message::messageId() const {
  std::lock_guard lock(mutex_);
  return record_.messageId;
}

std::string Message::from() const {
  std::lock_guard lock(mutex_);
  return record_.from;
}

std::string Message::to() const {
  std::lock_guard lock(mutex_);
  return record_.to;
}

std::string Message::conversationChatter() const {
  std::lock_guard lock(mutex_);
  return record_.conversationChatter;
}

std::int64_t Message::timestamp() const {
  std::lock_guard lock(mutex_);
  return record_.timestamp;
}

bool Message::isGroup() const {
  std::lock_guard lock(mutex_);
  return record_.isGroup;
}

std::string Message::groupSenderName() const {
  std::lock_guard lock(mutex_);
  return record_.groupSenderName;
}

bool Message::isRead() const {
  std::lock_guard lock(mutex_);
  return record_.isRead;
}

bool Message::isPlayed() const {
  std::lock_guard lock(mutex_);
  return record_.isPlayed;
}

DeliveryState Message::deliveryState() const {
  std::lock_guard lock(mutex_);
  return record_.deliveryState;
}

std::vector<MessageBody> Message::bodies() const {
  std::lock_guard lock(mutex_);
  readStoredBodies();
  return record_.bodies;
}

base::Value Message::ext() const {
  std::lock_guard lock(mutex_);
  readStoredExt();
  return record_.ext;
}

// The flags change without reading the stored texts: marking a conversation read touches
// every message a screen holds.
void Message::setIsGroup(bool isGroup) {
  std::lock_guard lock(mutex_);
  record_.isGroup = isGroup;
}

void Message::setIsRead(bool isRead) {
  std::lock_guard lock(mutex_);
  record_.isRead = isRead;
}

void Message::setIsPlayed(bool isPlayed) {
  std::lock_guard lock(mutex_);
  record_.isPlayed = isPlayed;
}

void Message::setDeliveryState(DeliveryState state) {
  std::lock_guard lock(mutex_);
  record_.deliveryState = state;
}

// The unread text has to go too: left in place, the next readStoredExt would parse it over the new
// extension.
void Message::setExt(base::Value ext) {
  std::lock_guard lock(mutex_);
  stored_.ext.reset();
  record_.ext = std::move(ext);
}

// Both texts are read first, so the change sees the real values and no later read overwrites what
// it sets. It runs with the lock held, and the mutex is not recursive: calling this message's own
// methods from inside would lock it twice.
void Message::update(const std::function<void(MessageRecord&)>& change) {
  std::lock_guard lock(mutex_);
  readStoredBodies();
  readStoredExt();
  change(record_);
}

}  // namespace services::im
