#include "services/im/Conversation.h"

#include <algorithm>
#include <utility>

#include "base/Clock.h"
#include "services/im/Client.h"
#include "services/im/ClientDelegate.h"
#include "services/im/Message.h"
#include "services/im/Store.h"

namespace services::im {

Conversation::Conversation(std::string chatter, bool isGroup, std::shared_ptr<Store> store,
                           std::weak_ptr<Client> client)
    : chatter_(std::move(chatter)), isGroup_(isGroup), store_(std::move(store)), client_(std::move(client)) {}

template <typename Make>
Conversation::MessagePtr Conversation::intern(const std::string& messageId, Make make) {
  std::lock_guard lock(mutex_);
  auto& slot = live_[messageId];
  if (auto message = slot.lock()) return message;
  auto message = make();
  slot = message;
  if (live_.size() >= sweepAt_) {
    std::erase_if(live_, [](const auto& entry) { return entry.second.expired(); });
    sweepAt_ = std::max<std::size_t>(64, live_.size() * 2);
  }
  return message;
}

Conversation::MessagePtr Conversation::intern(const MessageRecord& record) {
  return intern(record.messageId, [&] { return Message::create(record); });
}

Conversation::MessagePtr Conversation::intern(Store::StoredMessage&& stored) {
  // The key is copied into the map before the record is moved into a new message.
  return intern(stored.record.messageId, [&] {
    return Message::create(std::move(stored.record), std::move(stored.bodies), std::move(stored.ext));
  });
}

bool Conversation::save(const MessagePtr& message) {
  message->update([&](MessageRecord& r) {
    r.conversationChatter = chatter_;
    if (r.messageId.empty()) r.messageId = MessageRecord::newMessageId();
  });
  auto record = message->record();
  if (!store_->saveMessage(record)) return false;
  std::lock_guard lock(mutex_);
  live_[record.messageId] = message;
  return true;
}

void Conversation::forget(const std::string& messageId) {
  std::lock_guard lock(mutex_);
  live_.erase(messageId);
}

void Conversation::unreadCountChanged() {
  if (auto client = client_.lock()) client->notify([](ClientDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

Conversation::MessagePtr Conversation::latestMessage() {
  auto record = store_->latestMessage(chatter_);
  return record ? intern(*record) : nullptr;
}

std::size_t Conversation::unreadMessagesCount() { return store_->unreadCount(chatter_); }

bool Conversation::markAllMessagesAsRead(bool read) {
  std::size_t changed = store_->markAllRead(chatter_, read);
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, weak] : live_) {
      if (auto message = weak.lock()) message->setIsRead(read);
    }
  }
  if (changed > 0) unreadCountChanged();
  return changed > 0;
}

bool Conversation::markMessageWithId(const std::string& messageId, bool read) {
  bool changed = store_->markRead(messageId, read);
  {
    std::lock_guard lock(mutex_);
    auto found = live_.find(messageId);
    if (found != live_.end()) {
      if (auto message = found->second.lock()) message->setIsRead(read);
    }
  }
  if (changed) unreadCountChanged();
  return changed;
}

std::vector<Conversation::MessagePtr> Conversation::loadNumbersOfMessages(std::size_t count,
                                                                          std::int64_t beforeTimestamp) {
  std::vector<MessagePtr> out;
  for (const auto& record : store_->messages(chatter_, beforeTimestamp, count)) out.push_back(intern(record));
  return out;
}

Conversation::MessagePtr Conversation::loadMessage(const std::string& messageId) {
  auto record = store_->message(messageId);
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
  auto record = store_->message(messageId);
  if (!record || record->conversationChatter != chatter_) return false;
  if (!store_->removeMessage(messageId)) return false;
  forget(messageId);
  if (!record->isRead) unreadCountChanged();
  return true;
}

void Conversation::removeAllMessages() {
  bool hadUnread = store_->unreadCount(chatter_) > 0;
  if (!store_->removeMessages(chatter_)) return;
  {
    std::lock_guard lock(mutex_);
    live_.clear();
  }
  if (hadUnread) unreadCountChanged();
}

std::optional<Error> Conversation::updateMessageExt(const MessagePtr& message) {
  if (!message) return Error{Error::Code::InvalidArgument, "no message to update"};
  auto ext = message->ext();
  if (!ext.is_null() && !ext.is_object()) {
    return Error{Error::Code::InvalidExtension, "a message extension must be a dictionary"};
  }
  auto stored = store_->message(message->messageId());
  if (!stored || stored->conversationChatter != chatter_) {
    return Error{Error::Code::InvalidArgument, "the message is not in this conversation"};
  }
  stored->ext = std::move(ext);
  stored->isPlayed = message->isPlayed();
  if (!store_->saveMessage(*stored)) return Error{Error::Code::StoreFailure, "the extension could not be stored"};
  return std::nullopt;
}

}  // namespace services::im
