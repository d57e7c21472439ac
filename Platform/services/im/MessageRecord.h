#pragma once
// Everything known of one message, as a plain value: what the store keeps in a row and,
// cut down by forWire(), what the transport carries to the service.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "services/im/MessageBody.h"

namespace services::im {

enum class DeliveryState { Pending = 0, Delivering = 1, Delivered = 2, Failed = 3 };

struct MessageRecord {
  std::string messageId;
  std::string from;
  std::string to;  // a user name, or the group id of a group message
  std::string conversationChatter;
  std::int64_t timestamp = 0;  // milliseconds since 1970
  bool isGroup = false;
  std::string groupSenderName;
  bool isRead = false;
  bool isPlayed = false;
  DeliveryState deliveryState = DeliveryState::Pending;
  std::vector<MessageBody> bodies;
  base::Value ext;  // null or an object

  // The stamps a received message keeps as the sender wrote them: later than 1.4e11 ms (mid
  // 1974; the application reads a stamp at or below it as seconds) and before 2100 (a chat's
  // time row writes the year in two digits). Nothing before or after is a time a conversation
  // can place or a doctor can read: 0, a negative stamp, 9999, the largest 64-bit number.
  static constexpr std::int64_t kEarliestTimestamp = 140000000001;
  static constexpr std::int64_t kLatestTimestamp = 4102444799999;  // 2099-12-31 23:59:59.999 UTC

  // A new id, unique across devices.
  static std::string newMessageId();

  // The part that leaves the device: no local paths, download states or local flags.
  MessageRecord forWire() const&;
  MessageRecord forWire() &&;
  // Whether a clock can show the stamp and a conversation place it: within the range above.
  static bool isReadableTimestamp(std::int64_t stamp) {
    return stamp >= kEarliestTimestamp && stamp <= kLatestTimestamp;
  }
  // The one reading of a stamp, wherever a message comes from: its own where a clock can show
  // it, else `cameAt` (ms), the moment the message came: the time it was received over the
  // wire, or, for one the store held before any such reading (no time received is known of it),
  // the moment the store was opened. A chat and the message tab read stored stamps so.
  static std::int64_t readableTimestamp(std::int64_t stamp, std::int64_t cameAt) {
    return isReadableTimestamp(stamp) ? stamp : cameAt;
  }
  // The record a receiver keeps of a message that came over the wire, at `receivedAt` (ms): a
  // stamp outside the range above is read as the time received.
  static MessageRecord received(MessageRecord wire, std::int64_t receivedAt);

  // The bodies and the extension as the store keeps them: JSON texts, each local file named
  // relative to the home where it lies in it (storedPaths), and read back as the file the
  // name stands for in the home as it is now. What another writer
  // left in their texts that JSON refuses (bytes that are no UTF-8, a raw NUL, half a surrogate
  // pair escaped) reads as U+FFFD; a text that does not read even so gives no bodies (a body of
  // no known kind is left out) or a null extension.
  static std::string bodiesJson(const std::vector<MessageBody>& bodies);
  static std::vector<MessageBody> bodiesFromJson(std::string_view json);
  static std::string extJson(const base::Value& ext);
  static base::Value extFromJson(std::string_view json);

  bool operator==(const MessageRecord&) const = default;
};

}  // namespace services::im
