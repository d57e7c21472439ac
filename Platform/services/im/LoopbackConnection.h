#pragma once
// One client's line to the in-process hub: the Transport the client talks through. It
// carries the session's account name and hands the hub's answers and events to the
// client on the main run loop.

#include <memory>
#include <string>

#include "services/im/Transport.h"

namespace services::im {

class LoopbackHub;
struct ServerEvent;

class LoopbackConnection : public Transport, public std::enable_shared_from_this<LoopbackConnection> {
 public:
  explicit LoopbackConnection(std::weak_ptr<LoopbackHub> hub) : hub_(std::move(hub)) {}

  void setListener(std::weak_ptr<TransportListener> listener) override;
  void login(const std::string& appKey, const std::string& username, const std::string& password,
             const std::string& deviceToken, Done done) override;
  void logoff(bool unbindDeviceToken, Done done) override;
  void bindDeviceToken(const std::string& deviceToken, Done done) override;
  void acknowledge(const std::vector<std::string>& messageIds, Done done) override;
  void send(const MessageRecord& message, Done done) override;
  void upload(const std::string& localPath, Progress progress,
              std::function<void(std::string remotePath, std::optional<Error>)> done) override;
  void download(const std::string& remotePath, const std::string& localPath, Progress progress,
                Done done) override;
  void fetchBuddies(std::function<void(std::vector<Buddy>, std::optional<Error>)> done) override;
  void addBuddy(const std::string& username, const std::string& message, Done done) override;
  void acceptBuddy(const std::string& username, Done done) override;
  void declineBuddy(const std::string& username, const std::string& reason, Done done) override;
  void removeBuddy(const std::string& username, Done done) override;
  void blockUser(const std::string& username, Done done) override;
  void fetchGroups(std::function<void(std::vector<Group>, std::optional<Error>)> done) override;
  void leaveGroup(const std::string& groupId, Done done) override;
  void updatePushOptions(const PushOptions& options, const std::vector<std::string>& ignoredGroupIds,
                         Done done) override;
  void offerCall(const std::string& callee, const std::string& callId, Done done) override;
  void answerCall(const std::string& callId, Done done) override;
  void endCall(const std::string& callId, CallReason reason, Done done) override;

 private:
  friend class LoopbackHub;

  // Runs a request on the hub and posts its answer.
  void request(const std::function<std::optional<Error>(LoopbackHub&)>& call, Done done);
  // Posts an event to the listener (the hub calls it with its lock held); one the hub keeps
  // as well goes out as the very one it keeps.
  void dispatch(ServerEvent event);
  void dispatch(std::shared_ptr<const ServerEvent> event);

  std::weak_ptr<LoopbackHub> hub_;
  std::weak_ptr<TransportListener> listener_;
  std::string username_;  // the session's account; guarded by the hub's lock
};

}  // namespace services::im
