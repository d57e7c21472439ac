#pragma once
// What the IM client tells the screens that listen to it. Every method is optional and
// called on the main run loop; the client holds its delegates weakly.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/StartAnew.h"
#include "services/im/Buddy.h"
#include "services/im/Error.h"
#include "services/im/Group.h"

namespace services::im {

class Conversation;
class Message;

class ClientDelegate {
 public:
  using MessagePtr = std::shared_ptr<Message>;

  virtual ~ClientDelegate() = default;

  // Friends.
  virtual void didReceiveBuddyRequest(const std::string& /*username*/, const std::string& /*message*/) {}
  virtual void didAcceptedByBuddy(const std::string& /*username*/) {}
  virtual void didDeclinedByBuddy(const std::string& /*username*/) {}
  virtual void didRemovedByBuddy(const std::string& /*username*/) {}
  // Our own acceptance of a request went through.
  virtual void didAcceptBuddySucceed(const std::string& /*username*/) {}
  virtual void didUpdateBuddyList(const std::vector<Buddy>& /*buddies*/) {}

  // Messages. Those that reach the client together are stored together and told together,
  // in the order they came: a screen that overrides didReceiveMessages redraws once for them;
  // by default each is told alone.
  virtual void didReceiveMessage(const MessagePtr& /*message*/) {}
  virtual void didReceiveMessages(const std::vector<MessagePtr>& messages) {
    for (const auto& message : messages) didReceiveMessage(message);
  }
  virtual void didReceiveCmdMessage(const MessagePtr& /*message*/) {}
  virtual void willReceiveOfflineMessages() {}
  virtual void didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>& /*messages*/) {}
  virtual void didUnreadMessagesCountChanged() {}
  virtual void didUpdateConversationList(const std::vector<std::shared_ptr<Conversation>>& /*conversations*/) {}
  // A sent message reached a new delivery state; the error says why it failed.
  virtual void didChangeDeliveryState(const MessagePtr& /*message*/, const std::optional<Error>& /*error*/) {}
  virtual void didMessageAttachmentsStatusChanged(const MessagePtr& /*message*/,
                                                  const std::optional<Error>& /*error*/) {}
  virtual void didFetchingMessageAttachments(const MessagePtr& /*message*/, double /*progress*/) {}

  // Groups.
  virtual void didUpdateGroupList(const std::vector<Group>& /*groups*/, const std::optional<Error>& /*error*/) {}
  virtual void didLeaveGroup(const Group& /*group*/, GroupLeaveReason /*reason*/,
                             const std::optional<Error>& /*error*/) {}
  virtual void groupDidUpdateInfo(const Group& /*group*/, const std::optional<Error>& /*error*/) {}

  // Session and devices.
  virtual void didLoginFromOtherDevice() {}
  // The message store was not found whole and usable (never told for db::Opening::Opened): it
  // was damaged and moved aside, and the conversations start empty; or it was damaged and could
  // not be moved, or cannot be opened or written now (full storage, locked, an I/O error), so
  // the stored conversations do not show until it opens again, at a later log-in, message or
  // start. What is received meanwhile is kept, shown and written once the store works (Client).
  // Told once until the store works again.
  virtual void didFindMessageStore(db::Opening /*found*/) {}
  virtual void didInterruptRecord() {}
};

}  // namespace services::im
