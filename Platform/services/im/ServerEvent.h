#pragma once
// Something the service tells a logged-in client without being asked: a message, a
// friend request or answer, a change of a group, the start and end of the messages that
// waited while the account was away, the news that the account logged in elsewhere, or
// a call ringing, answered or ended by the peer.

#include <string>

#include "services/im/CallSession.h"
#include "services/im/Group.h"
#include "services/im/MessageRecord.h"

namespace services::im {

struct ServerEvent {
  enum class Kind {
    Message,
    OfflineMessagesBegin,
    OfflineMessagesEnd,
    BuddyRequest,   // username asks to be a buddy, text is the request's message
    BuddyAccepted,  // username accepted our request
    BuddyDeclined,  // username declined our request, text is the reason
    BuddyRemoved,   // username removed us
    GroupJoined,
    GroupUpdated,
    GroupLeft,  // with leaveReason
    LoggedInElsewhere,
    CallOffered,   // username rings us for the call callId
    CallAccepted,  // the call callId was answered
    CallEnded,     // the peer ended the call callId, for callReason
  };

  Kind kind = Kind::Message;
  std::string username;
  std::string text;
  MessageRecord message;
  Group group;
  GroupLeaveReason leaveReason = GroupLeaveReason::BeRemoved;
  std::string callId;
  CallReason callReason = CallReason::None;
};

}  // namespace services::im
