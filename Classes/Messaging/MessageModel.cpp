/*
 * Reads the delivery state from the message at each call.
 */
#include "Messaging/MessageModel.h"

std::int64_t MessageModel::status() const {
  if (!isSender) return Delivered;
  return message ? static_cast<std::int64_t>(message->deliveryState()) : Waiting;
}
