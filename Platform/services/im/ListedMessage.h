#pragma once
// What a conversation list reads of a conversation's latest message: its sender and time,
// and its bodies and extension still the JSON texts the store holds, read only for the rows
// the list shows. No message object is made: a chat screen loads its own.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Value.h"
#include "services/im/MessageBody.h"
#include "services/im/MessageRecord.h"

namespace services::im {

struct ListedMessage {
  std::string from;
  std::int64_t timestamp = 0;  // milliseconds since 1970
  std::string storedBodies;
  std::string storedExt;

  // Read as the message's full record reads them.
  std::vector<MessageBody> bodies() const { return MessageRecord::bodiesFromJson(storedBodies); }
  base::Value ext() const { return MessageRecord::extFromJson(storedExt); }
};

}  // namespace services::im
