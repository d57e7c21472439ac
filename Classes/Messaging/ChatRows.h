#pragma once
// The rows of a chat's table made from its messages: each message with the height of its
// row, and before it a time row when the message lies more than a minute from the latest
// time row. Made on the chat's own queue from messages handed to it; nothing here reads the
// screen. A row keeps its message, not the model a cell shows: the chat makes that for the
// cells it shows, so a long chat holds what it shows, not a model for every message.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Messaging/MessageModel.h"
#include "base/Date.h"

namespace services::im {
class Client;
class Message;
}  // namespace services::im

// One row: a time text, or a message; with the height the table gives it.
struct ChatRow {
  std::string time;
  std::shared_ptr<services::im::Message> message;
  double height = 0;
  bool isTime() const { return !message; }
};

namespace ChatRows {

inline constexpr double kTimeRowHeight = 40;
// Messages further apart than this from the latest time row get one of their own.
inline constexpr double kTimeGap = 60;

// What formatting needs besides the messages: the account's IM client (who "own" is) and
// the moment the time texts are written against.
struct Context {
  std::shared_ptr<services::im::Client> client;
  base::Date now;
};

struct Formatted {
  std::vector<ChatRow> rows;
  // The date of the message that got the latest time row (1970 when none did).
  base::Date tagDate;
};

// A message's date by its time stamp.
base::Date dateOf(const services::im::Message& message);

// A page of history in order, from `tagDate`: a message at exactly the latest time row's
// date gets a time row of its own, as one more than a minute away does.
Formatted formatMessages(const std::vector<std::shared_ptr<services::im::Message>>& messages, base::Date tagDate,
                         const Context& context);
// New messages, in the order they came, after the rows of `tagDate`: each gets a time row
// only when it is more than a minute from the latest one.
Formatted formatAddedMessages(const std::vector<std::shared_ptr<services::im::Message>>& messages,
                              base::Date tagDate, const Context& context);
// The message's row, made anew (it was sent, failed, or its picture arrived): its height is
// the height of the row its model shows.
ChatRow messageRow(const std::shared_ptr<services::im::Message>& message,
                   const std::shared_ptr<services::im::Client>& client);

}  // namespace ChatRows
