#pragma once
// One voice call between two accounts of the IM service, as a client sees it: its id, the
// peer, which side rang, and where it stands. The client that holds it changes its state
// on the main run loop as the service reports; screens keep it and read it there.

#include <optional>
#include <string>

#include "services/im/Error.h"

namespace services::im {

// Where a call stands; the numbers are the service's own.
enum class CallState : int {
  Ended = 0,
  Ringing = 1,
  Answering = 2,
  Pausing = 3,
  Connecting = 4,
  Connected = 5,
  Accepted = 6,
};

// Why a call changed (mostly why it ended); the numbers are the service's own.
enum class CallReason : int {
  None = 0,
  Offline = 1,
  NoResponse = 2,
  Hangup = 3,
  Reject = 4,
  Busy = 5,
  Failure = 6,
};

struct CallSession {
  std::string sessionId;
  // The peer's user name.
  std::string sessionChatter;
  // The peer rang this side.
  bool incoming = false;
  CallState status = CallState::Connecting;
};

// Hears the calls of a client; called on the main run loop, held weakly.
class CallDelegate {
 public:
  virtual ~CallDelegate() = default;
  // A call rang, was accepted or ended, or failed (with `error`). `session` carries the new state.
  virtual void callSessionStatusChanged(const CallSession& /*session*/, CallReason /*reason*/,
                                        const std::optional<Error>& /*error*/) {}
};

}  // namespace services::im
