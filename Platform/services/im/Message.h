#pragma once
// One IM message with identity: every screen that holds it sees the delivery state,
// download states and flags the client gives it later. Safe to read from any thread.
// Setters change this object only; the store is written through the Conversation.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "services/im/MessageRecord.h"

namespace services::im {

class Message {
 public:
  // A new message to a user (or, with isGroup, to a group id). Sender, id and time are
  // given when the client sends it.
  static std::shared_ptr<Message> create(std::string to, std::vector<MessageBody> bodies, base::Value ext = {},
                                         bool isGroup = false);
  static std::shared_ptr<Message> create(MessageRecord record);
  // A message read from the store whose bodies and extension stay the JSON texts they are
  // stored as until something reads them: a conversation list makes one for every row.
  static std::shared_ptr<Message> create(MessageRecord record, std::string storedBodies, std::string storedExt);

  MessageRecord record() const;

  std::string messageId() const;
  std::string from() const;
  std::string to() const;
  std::string conversationChatter() const;
  std::int64_t timestamp() const;
  bool isGroup() const;
  std::string groupSenderName() const;
  bool isRead() const;
  bool isPlayed() const;
  DeliveryState deliveryState() const;
  std::vector<MessageBody> bodies() const;
  base::Value ext() const;

  void setIsGroup(bool isGroup);
  void setIsRead(bool isRead);
  void setIsPlayed(bool isPlayed);
  void setDeliveryState(DeliveryState state);
  void setExt(base::Value ext);

  // Changes several fields under one lock (the client and the conversation use it).
  void update(const std::function<void(MessageRecord&)>& change);

 private:
  struct Stored {
    std::optional<std::string> bodies;
    std::optional<std::string> ext;
  };
  struct Key {};

 public:
  Message(Key, MessageRecord record, Stored stored) : record_(std::move(record)), stored_(std::move(stored)) {}

 private:
  // With the lock held: the stored texts read into the record, each once.
  void readStoredBodies() const;
  void readStoredExt() const;

  mutable std::mutex mutex_;
  mutable MessageRecord record_;
  mutable Stored stored_;  // texts not read yet
};

}  // namespace services::im
