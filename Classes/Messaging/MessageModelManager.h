#pragma once
// Builds the chat row's model of an IM message. Keeps no state, so any queue may call it;
// the only thing it writes is the played flag a received voice message gets the first
// time it is shown, stored with the message.

#include <memory>

#include "Messaging/MessageModel.h"

namespace services::im {
class Client;
class Message;
}  // namespace services::im

class MessageModelManager {
 public:
  // Never fails: a message without a body or of a kind no row draws gives the common fields
  // and, as its text, the words that say this version cannot show it;
  // a picture whose file is missing (not fetched yet) gives no picture. `client` is the
  // account's IM client, which says who "own" is.
  static std::shared_ptr<MessageModel> modelWithMessage(const std::shared_ptr<services::im::Message>& message,
                                                        const std::shared_ptr<services::im::Client>& client);
  // The same with the application's IM client.
  static std::shared_ptr<MessageModel> modelWithMessage(const std::shared_ptr<services::im::Message>& message);
};
