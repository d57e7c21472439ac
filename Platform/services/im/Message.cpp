#include "services/im/Message.h"

#include <utility>

namespace services::im {

std::shared_ptr<Message> Message::create(std::string to, std::vector<MessageBody> bodies, base::Value ext,
                                         bool isGroup) {
  MessageRecord record;
  record.conversationChatter = to;
  record.to = std::move(to);
  record.bodies = std::move(bodies);
  record.ext = std::move(ext);
  record.isGroup = isGroup;
  record.isRead = true;
  return create(std::move(record));
}

std::shared_ptr<Message> Message::create(MessageRecord record) {
  return std::shared_ptr<Message>(new Message(std::move(record)));
}

MessageRecord Message::record() const {
  std::lock_guard lock(mutex_);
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
  return record_.bodies;
}

base::Value Message::ext() const {
  std::lock_guard lock(mutex_);
  return record_.ext;
}

void Message::setIsGroup(bool isGroup) {
  update([&](MessageRecord& r) { r.isGroup = isGroup; });
}

void Message::setIsRead(bool isRead) {
  update([&](MessageRecord& r) { r.isRead = isRead; });
}

void Message::setIsPlayed(bool isPlayed) {
  update([&](MessageRecord& r) { r.isPlayed = isPlayed; });
}

void Message::setDeliveryState(DeliveryState state) {
  update([&](MessageRecord& r) { r.deliveryState = state; });
}

void Message::setExt(base::Value ext) {
  update([&](MessageRecord& r) { r.ext = std::move(ext); });
}

void Message::update(const std::function<void(MessageRecord&)>& change) {
  std::lock_guard lock(mutex_);
  change(record_);
}

}  // namespace services::im
