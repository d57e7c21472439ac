#pragma once
// The client's one road to the IM service. Every call answers through its completion on
// the main run loop, and events reach the listener there too, so a transport over a
// network can stand in for the in-process hub without the client noticing. Calls may be
// made from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/im/Buddy.h"
#include "services/im/CallSession.h"
#include "services/im/Error.h"
#include "services/im/Group.h"
#include "services/im/MessageRecord.h"
#include "services/im/PushOptions.h"

namespace services::im {

class TransportListener;

class Transport {
 public:
  using Done = std::function<void(std::optional<Error>)>;
  using Progress = std::function<void(double)>;

  virtual ~Transport() = default;

  virtual void setListener(std::weak_ptr<TransportListener> listener) = 0;

  // Opens a session; a device token that is not empty is bound to the account for push
  // notices. What waited for the account follows the completion, framed by the
  // offline-message events.
  virtual void login(const std::string& appKey, const std::string& username, const std::string& password,
                     const std::string& deviceToken, Done done) = 0;
  virtual void logoff(bool unbindDeviceToken, Done done) = 0;
  // Binds a device token that arrived after log-in.
  virtual void bindDeviceToken(const std::string& deviceToken, Done done) = 0;

  // Tells the service that the received messages of these ids are held for good (stored, or
  // refused by the receiver): it keeps them no longer. One not acknowledged is delivered again
  // at the next log-in.
  virtual void acknowledge(const std::vector<std::string>& messageIds, Done done) = 0;

  // Routes a message (as cut by MessageRecord::forWire) to its user or group.
  virtual void send(const MessageRecord& message, Done done) = 0;
  // Puts a local file on the service and answers with its remote path.
  virtual void upload(const std::string& localPath, Progress progress,
                      std::function<void(std::string remotePath, std::optional<Error>)> done) = 0;
  // Fetches a remote file into localPath.
  virtual void download(const std::string& remotePath, const std::string& localPath, Progress progress,
                        Done done) = 0;

  virtual void fetchBuddies(std::function<void(std::vector<Buddy>, std::optional<Error>)> done) = 0;
  virtual void addBuddy(const std::string& username, const std::string& message, Done done) = 0;
  virtual void acceptBuddy(const std::string& username, Done done) = 0;
  virtual void declineBuddy(const std::string& username, const std::string& reason, Done done) = 0;
  virtual void removeBuddy(const std::string& username, Done done) = 0;
  virtual void blockUser(const std::string& username, Done done) = 0;

  virtual void fetchGroups(std::function<void(std::vector<Group>, std::optional<Error>)> done) = 0;
  virtual void leaveGroup(const std::string& groupId, Done done) = 0;

  virtual void updatePushOptions(const PushOptions& options, const std::vector<std::string>& ignoredGroupIds,
                                 Done done) = 0;

  // Voice calls: ring `callee` for a call of the caller's own id, answer a call that rings
  // this account, end a call of either side for a reason the peer is told.
  virtual void offerCall(const std::string& callee, const std::string& callId, Done done) = 0;
  virtual void answerCall(const std::string& callId, Done done) = 0;
  virtual void endCall(const std::string& callId, CallReason reason, Done done) = 0;
};

}  // namespace services::im
