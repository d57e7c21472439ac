/*
 * Tracks voice calls by session id in calls_, for outgoing calls under an id made here and for
 * incoming ones under the id the event brings. Events from the service and refusals reported by
 * the transport both end in callChanged, which drops a finished session and tells the delegates. A
 * session missing from calls_ is over, so late answers and events for it are ignored. No function
 * here takes a lock, so they count on running one at a time.
 */
#include <utility>

#include "base/Log.h"
#include "services/im/Client.h"
#include "services/im/ClientInternal.h"
#include "services/im/MessageRecord.h"
#include "services/im/ServerEvent.h"
#include "services/im/Transport.h"

// The client's voice calls: the sessions it rang or that ring it, kept until they end.

namespace services::im {

std::shared_ptr<CallSession> Client::asyncMakeVoiceCall(const std::string& chatter) {
  auto session = std::make_shared<CallSession>();
  session->sessionId = MessageRecord::newMessageId();
  session->sessionChatter = chatter;
  session->status = CallState::Connecting;
  // Registered before the offer goes out, because the refusal callback and later events act only
  // on a session they find here.
  calls_[session->sessionId] = session;
  std::weak_ptr<Client> weak = weak_from_this();
  transport_->offerCall(chatter, session->sessionId, [weak, session](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self || !error) return;
    // Refused before it rang: the session ends with the service's reason.
    if (self->calls_.count(session->sessionId)) self->callChanged(session, CallReason::Failure, std::move(error));
  });
  return session;
}

void Client::asyncAnswerCall(const std::string& sessionId) {
  auto found = calls_.find(sessionId);
  // Only a call that came in can be answered; an unknown id or one of our own outgoing calls
  // changes nothing.
  if (found == calls_.end() || !found->second->incoming) return;
  auto session = found->second;
  session->status = CallState::Answering;
  std::weak_ptr<Client> weak = weak_from_this();
  transport_->answerCall(sessionId, [weak, session](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self || !error) return;
    // The peer gave up while this side answered: nothing to answer any more.
    if (self->calls_.count(session->sessionId)) self->callChanged(session, CallReason::Failure, std::move(error));
  });
}

void Client::asyncEndCall(const std::string& sessionId, CallReason reason) {
  auto found = calls_.find(sessionId);
  if (found == calls_.end()) return;
  found->second->status = CallState::Ended;
  // Erased before the transport is asked, so a late refusal or event for this id finds no session
  // and tells the delegates nothing.
  calls_.erase(found);
  transport_->endCall(sessionId, reason, [sessionId](std::optional<Error> error) {
    if (error) base::logInfo() << "im: the call " << sessionId << " had ended already: " << *error;
  });
}

std::shared_ptr<CallSession> Client::callSession(const std::string& sessionId) const {
  auto found = calls_.find(sessionId);
  return found == calls_.end() ? nullptr : found->second;
}

void Client::addCallDelegate(const std::weak_ptr<CallDelegate>& delegate) {
  auto strong = delegate.lock();
  if (!strong) return;
  for (const auto& d : callDelegates_)
    if (d.lock() == strong) return;
  callDelegates_.push_back(delegate);
}

void Client::removeCallDelegate(const CallDelegate* delegate) {
  std::erase_if(callDelegates_, [&](const auto& d) {
    auto strong = d.lock();
    return !strong || strong.get() == delegate;
  });
}

void Client::receiveCallEvent(const ServerEvent& event) {
  using Kind = ServerEvent::Kind;
  if (event.kind == Kind::CallOffered) {
    // A repeated offer must not replace the session, or a call already accepted would go back to
    // ringing.
    if (event.callId.empty() || calls_.count(event.callId)) return;
    auto session = std::make_shared<CallSession>();
    session->sessionId = event.callId;
    session->sessionChatter = event.username;
    session->incoming = true;
    session->status = CallState::Ringing;
    calls_[event.callId] = session;
    callChanged(session, CallReason::None, std::nullopt);
    return;
  }
  auto found = calls_.find(event.callId);
  if (found == calls_.end()) return;
  auto session = found->second;
  if (event.kind == Kind::CallAccepted) {
    session->status = CallState::Accepted;
    callChanged(session, CallReason::None, std::nullopt);
  } else {
    // Whatever is neither an offer nor an acceptance ends the call, with the reason the event
    // carries.
    session->status = CallState::Ended;
    callChanged(session, event.callReason, std::nullopt);
  }
}

void Client::callChanged(const std::shared_ptr<CallSession>& session, CallReason reason, std::optional<Error> error) {
  // An error, a reason or an Ended status is each enough to finish the call, so a refused offer
  // ends here though its status is still Connecting.
  if (error || reason != CallReason::None || session->status == CallState::Ended) {
    session->status = CallState::Ended;
    calls_.erase(session->sessionId);
  }
  std::erase_if(callDelegates_, [](const auto& d) { return d.expired(); });
  // Strong copies keep the delegates alive through the round and let one add or remove delegates
  // without disturbing the loop.
  std::vector<std::shared_ptr<CallDelegate>> delegates;
  for (const auto& d : callDelegates_)
    if (auto delegate = d.lock()) delegates.push_back(std::move(delegate));
  // Each hears the state as it is now, whatever an earlier one did with the session.
  const CallSession state = *session;
  for (const auto& delegate : delegates) delegate->callSessionStatusChanged(state, reason, error);
}

}  // namespace services::im
