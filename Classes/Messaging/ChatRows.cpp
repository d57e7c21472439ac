/*
 * Walks a list of messages once and turns it into table rows, with time rows put in where the gap
 * calls for them. Both formatters start from the caller's tagDate and pass each message to append,
 * which moves that date on as it goes. The tagDate handed back belongs to the rows now at the end,
 * so the next batch of added messages must start from it. messageRow also serves alone, when one
 * row is made again.
 */
#include "Messaging/ChatRows.h"

#include "Messaging/EMChatViewCell.h"
#include "Messaging/MessageModelManager.h"
#include "Tool/NSDateCategory.h"
#include "Tool/TimeText.h"
#include "services/im/Message.h"

namespace ChatRows {

namespace {

// History rows name the day; the row of a message added while the chat is open is written
// as the chat's time text, and a message at the very moment of the latest row gets none.
enum class Source { History, Added };

void append(Formatted& formatted, const std::shared_ptr<services::im::Message>& message, const Context& context,
            Source source) {
  // A row without a message would read as a time row, so a null message gets no row.
  if (!message) return;
  const base::Date date = dateOf(*message);
  const double apart = date.timeIntervalSince1970() - formatted.tagDate.timeIntervalSince1970();
  const bool history = source == Source::History;
  // The gap is measured from the latest time row, not from the message before. With a time row at
  // 0 s, messages at 50 s and 60 s get none, and one at 70 s does, though only 10 s after its
  // neighbour. Messages dated earlier count the same way.
  if (apart < -kTimeGap || apart > kTimeGap || (history && apart == 0)) {
    formatted.rows.push_back({history ? TimeText::stringWithDate(date, context.now) : NSDateCategory::formattedTime(date),
                              nullptr, kTimeRowHeight});
    formatted.tagDate = date;
  }
  formatted.rows.push_back(messageRow(message, context.client));
}

}  // namespace

base::Date dateOf(const services::im::Message& message) {
  return NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(static_cast<double>(message.timestamp()));
}

Formatted formatMessages(const std::vector<std::shared_ptr<services::im::Message>>& messages, base::Date tagDate,
                         const Context& context) {
  Formatted formatted{{}, tagDate};
  // A message adds two rows at most, its time and itself.
  formatted.rows.reserve(messages.size() * 2);
  for (const auto& message : messages) append(formatted, message, context, Source::History);
  return formatted;
}

Formatted formatAddedMessages(const std::vector<std::shared_ptr<services::im::Message>>& messages,
                              base::Date tagDate, const Context& context) {
  Formatted formatted{{}, tagDate};
  formatted.rows.reserve(messages.size() * 2);
  for (const auto& message : messages) append(formatted, message, context, Source::Added);
  return formatted;
}

ChatRow messageRow(const std::shared_ptr<services::im::Message>& message,
                   const std::shared_ptr<services::im::Client>& client) {
  const double height = EMChatViewCell::heightForMessageModel(*MessageModelManager::modelWithMessage(message, client));
  return {{}, message, height};
}

}  // namespace ChatRows
