/*
 * Carries a client's requests to a hub in the same process and brings the answers and events back
 * through the main run loop. Most requests go through request, which runs the hub's method at once
 * on the calling thread and posts its result; those that also return data do the same steps
 * themselves. Login is the exception, as the hub posts that answer itself. The hub is held weakly,
 * and when it is gone a request answers with ServiceUnavailable. The hub knows a session by this
 * object, so the requests pass it along.
 */
#include "services/im/LoopbackConnection.h"

#include <utility>

#include "base/RunLoop.h"
#include "services/im/LoopbackHub.h"
#include "services/im/ServerEvent.h"
#include "services/im/TransportListener.h"

namespace services::im {

namespace {

Error hubGone() { return Error{Error::Code::ServiceUnavailable, "the IM hub is gone"}; }

template <typename Fn>
void onMain(Fn fn) {
  base::RunLoop::main().post(std::move(fn));
}

}  // namespace

// Events already posted still go to the former listener, since dispatch copies the pointer at the
// time it posts.
void LoopbackConnection::setListener(std::weak_ptr<TransportListener> listener) { listener_ = std::move(listener); }

void LoopbackConnection::dispatch(ServerEvent event) { dispatch(std::make_shared<const ServerEvent>(std::move(event))); }

void LoopbackConnection::dispatch(std::shared_ptr<const ServerEvent> event) {
  // The closure holds the listener weakly and the event by shared pointer, not this connection, so
  // an event still arrives after the connection is gone. If the listener is gone by then, the
  // event is dropped.
  onMain([listener = listener_, event = std::move(event)] {
    if (auto l = listener.lock()) l->transportDidReceive(*event);
  });
}

// The hub's method runs before this returns, which is why the callers' lambdas may capture their
// arguments by reference. Without a done callback the request is still carried out and its result
// is dropped.
void LoopbackConnection::request(const std::function<std::optional<Error>(LoopbackHub&)>& call, Done done) {
  // The locked pointer keeps the hub alive until the call has ended.
  auto hub = hub_.lock();
  std::optional<Error> error = hub ? call(*hub) : std::optional<Error>(hubGone());
  if (done) onMain([done = std::move(done), error = std::move(error)] { done(error); });
}

void LoopbackConnection::login(const std::string& /*appKey*/, const std::string& username,
                               const std::string& password, const std::string& deviceToken, Done done) {
  auto hub = hub_.lock();
  if (!hub) {
    if (done) onMain([done = std::move(done)] { done(hubGone()); });
    return;
  }
  // The hub takes done along because the answer has to be posted ahead of the events that waited
  // for the account. It also needs a shared pointer to this object, so the connection must itself
  // be owned by one, as LoopbackHub::connect makes it.
  hub->login(shared_from_this(), username, password, deviceToken, std::move(done));
}

void LoopbackConnection::logoff(bool unbindDeviceToken, Done done) {
  request([&](LoopbackHub& hub) { return hub.logoff(*this, unbindDeviceToken); }, std::move(done));
}

void LoopbackConnection::bindDeviceToken(const std::string& deviceToken, Done done) {
  request([&](LoopbackHub& hub) { return hub.bindDeviceToken(*this, deviceToken); }, std::move(done));
}

void LoopbackConnection::acknowledge(const std::vector<std::string>& messageIds, Done done) {
  request([&](LoopbackHub& hub) { return hub.acknowledge(*this, messageIds); }, std::move(done));
}

void LoopbackConnection::send(const MessageRecord& message, Done done) {
  request([&](LoopbackHub& hub) { return hub.send(*this, message); }, std::move(done));
}

void LoopbackConnection::upload(const std::string& localPath, Progress progress,
                                std::function<void(std::string, std::optional<Error>)> done) {
  auto hub = hub_.lock();
  std::string remote;
  // The hub reads the file within this call and puts its address into remote, which is empty when
  // there is an error.
  std::optional<Error> error = hub ? hub->upload(*this, localPath, &remote) : std::optional<Error>(hubGone());
  onMain([progress = std::move(progress), done = std::move(done), remote = std::move(remote), error] {
    // The bytes are taken in one step, so progress is reported once, as 1.0, before done and on
    // success alone.
    if (!error && progress) progress(1.0);
    if (done) done(remote, error);
  });
}

void LoopbackConnection::download(const std::string& remotePath, const std::string& localPath, Progress progress,
                                  Done done) {
  auto hub = hub_.lock();
  // The file is on disk, or the error known, before anything is posted, so done can open localPath
  // at once.
  std::optional<Error> error = hub ? hub->download(*this, remotePath, localPath) : std::optional<Error>(hubGone());
  onMain([progress = std::move(progress), done = std::move(done), error] {
    if (!error && progress) progress(1.0);
    if (done) done(error);
  });
}

// On an error done still gets a list, an empty one, so the error is what to look at first.
void LoopbackConnection::fetchBuddies(std::function<void(std::vector<Buddy>, std::optional<Error>)> done) {
  auto hub = hub_.lock();
  std::vector<Buddy> buddies;
  std::optional<Error> error = hub ? hub->buddies(*this, &buddies) : std::optional<Error>(hubGone());
  if (done) onMain([done = std::move(done), buddies = std::move(buddies), error] { done(buddies, error); });
}

void LoopbackConnection::addBuddy(const std::string& username, const std::string& message, Done done) {
  request([&](LoopbackHub& hub) { return hub.addBuddy(*this, username, message); }, std::move(done));
}

void LoopbackConnection::acceptBuddy(const std::string& username, Done done) {
  request([&](LoopbackHub& hub) { return hub.acceptBuddy(*this, username); }, std::move(done));
}

void LoopbackConnection::declineBuddy(const std::string& username, const std::string& reason, Done done) {
  request([&](LoopbackHub& hub) { return hub.declineBuddy(*this, username, reason); }, std::move(done));
}

void LoopbackConnection::removeBuddy(const std::string& username, Done done) {
  request([&](LoopbackHub& hub) { return hub.removeBuddy(*this, username); }, std::move(done));
}

void LoopbackConnection::blockUser(const std::string& username, Done done) {
  request([&](LoopbackHub& hub) { return hub.blockUser(*this, username); }, std::move(done));
}

// Hands over the groups as copies made under the hub's lock; later changes in the hub do not show
// in them.
void LoopbackConnection::fetchGroups(std::function<void(std::vector<Group>, std::optional<Error>)> done) {
  auto hub = hub_.lock();
  std::vector<Group> groups;
  std::optional<Error> error = hub ? hub->groups(*this, &groups) : std::optional<Error>(hubGone());
  if (done) onMain([done = std::move(done), groups = std::move(groups), error] { done(groups, error); });
}

void LoopbackConnection::leaveGroup(const std::string& groupId, Done done) {
  request([&](LoopbackHub& hub) { return hub.leaveGroup(*this, groupId); }, std::move(done));
}

void LoopbackConnection::updatePushOptions(const PushOptions& options,
                                           const std::vector<std::string>& ignoredGroupIds, Done done) {
  request([&](LoopbackHub& hub) { return hub.updatePushOptions(*this, options, ignoredGroupIds); },
          std::move(done));
}

// An answer without an error does not mean that the call rings. When the other side is offline or
// busy, the hub reports it by a CallEnded event and not through done.
void LoopbackConnection::offerCall(const std::string& callee, const std::string& callId, Done done) {
  request([&](LoopbackHub& hub) { return hub.offerCall(*this, callee, callId); }, std::move(done));
}

void LoopbackConnection::answerCall(const std::string& callId, Done done) {
  request([&](LoopbackHub& hub) { return hub.answerCall(*this, callId); }, std::move(done));
}

void LoopbackConnection::endCall(const std::string& callId, CallReason reason, Done done) {
  request([&](LoopbackHub& hub) { return hub.endCall(*this, callId, reason); }, std::move(done));
}

}  // namespace services::im
