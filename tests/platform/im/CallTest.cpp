/*
 * Runs voice calls between clients logged in to one hub and checks what both ends make of them. A
 * test attaches a log to a client, starts, answers or ends a call, lets the hub's work run with
 * pump(), then compares the events logged and the state of the session the caller was handed. The
 * order matters: what is checked before pump() is what a side knows on its own, what is checked
 * after it has come from the other side or the hub.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ImFixture.h"
#include "services/im/CallSession.h"

namespace im_test {
namespace {

// Writes down every call event a client's delegates hear.
class CallLog : public CallDelegate {
 public:
  // A copy of the session's values at the moment of the event. The session itself moves on, so a
  // log of references would show the last state for every entry.
  struct Event {
    std::string id;
    std::string chatter;
    bool incoming;
    CallState state;
    CallReason reason;
    std::optional<Error::Code> error;
  };
  std::vector<Event> events;

  void callSessionStatusChanged(const CallSession& session, CallReason reason,
                                const std::optional<Error>& error) override {
    events.push_back({session.sessionId, session.sessionChatter, session.incoming, session.status, reason,
                      error ? std::optional<Error::Code>(error->code) : std::nullopt});
  }
};

class CallTest : public ImTest {
 protected:
  // The test keeps the returned pointer to read the log.
  std::shared_ptr<CallLog> watch(User& user) {
    auto log = std::make_shared<CallLog>();
    user.client->addCallDelegate(log);
    return log;
  }
};

TEST_F(CallTest, ARingAnsweredAndHungUpReachesBothSides) {
  User caller = loggedIn("did_1");
  User callee = loggedIn("did_2");
  auto callerLog = watch(caller);
  auto calleeLog = watch(callee);

  auto session = caller.client->asyncMakeVoiceCall("did_2");
  ASSERT_TRUE(session);
  EXPECT_EQ(session->status, CallState::Connecting);
  EXPECT_FALSE(session->incoming);
  pump();
  ASSERT_EQ(calleeLog->events.size(), 1u);
  // Copied, not referenced: the later events grow the vector and may move its elements, and
  // ring.id is used to the end of the test.
  const auto ring = calleeLog->events[0];
  EXPECT_EQ(ring.id, session->sessionId);
  EXPECT_EQ(ring.chatter, "did_1");
  EXPECT_TRUE(ring.incoming);
  EXPECT_EQ(ring.state, CallState::Ringing);
  // Ringing is news for the callee alone; the caller's first event is the answer.
  EXPECT_TRUE(callerLog->events.empty());

  callee.client->asyncAnswerCall(ring.id);
  pump();
  ASSERT_EQ(callerLog->events.size(), 1u);
  EXPECT_EQ(callerLog->events[0].state, CallState::Accepted);
  EXPECT_EQ(session->status, CallState::Accepted);
  ASSERT_EQ(calleeLog->events.size(), 2u);
  EXPECT_EQ(calleeLog->events[1].state, CallState::Accepted);

  // The side that hangs up knows it; the other hears it with the reason given.
  caller.client->asyncEndCall(session->sessionId, CallReason::Hangup);
  // Checked before pump(): the hang-up takes effect locally at once. The client no longer finds
  // the session by its id, while the test's own pointer keeps the object readable.
  EXPECT_EQ(session->status, CallState::Ended);
  EXPECT_FALSE(caller.client->callSession(session->sessionId));
  pump();
  // Still the one Accepted event: ending a call oneself logs nothing. The callee has three:
  // Ringing, Accepted, Ended.
  EXPECT_EQ(callerLog->events.size(), 1u);
  ASSERT_EQ(calleeLog->events.size(), 3u);
  EXPECT_EQ(calleeLog->events[2].state, CallState::Ended);
  EXPECT_EQ(calleeLog->events[2].reason, CallReason::Hangup);
  EXPECT_FALSE(callee.client->callSession(ring.id));
}

TEST_F(CallTest, ARejectedRingTellsTheCallerWhy) {
  User caller = loggedIn("did_1");
  User callee = loggedIn("did_2");
  auto callerLog = watch(caller);
  auto calleeLog = watch(callee);
  auto session = caller.client->asyncMakeVoiceCall("did_2");
  pump();
  ASSERT_EQ(calleeLog->events.size(), 1u);
  callee.client->asyncEndCall(calleeLog->events[0].id, CallReason::Reject);
  pump();
  ASSERT_EQ(callerLog->events.size(), 1u);
  EXPECT_EQ(callerLog->events[0].state, CallState::Ended);
  EXPECT_EQ(callerLog->events[0].reason, CallReason::Reject);
  // Answering a call that is gone does nothing.
  callee.client->asyncAnswerCall(calleeLog->events[0].id);
  pump();
  EXPECT_EQ(callerLog->events.size(), 1u);
}

TEST_F(CallTest, ACallThatCannotRingEndsAtOnce) {
  User caller = loggedIn("did_1");
  User busy = loggedIn("did_3");
  User other = loggedIn("did_4");
  // An account that exists but never logs in, which is what separates Offline from UserNotFound
  // below.
  ASSERT_FALSE(hub->createAccount("did_away", "pw").has_value());
  auto callerLog = watch(caller);
  // did_3 is already talking to did_4.
  other.client->asyncMakeVoiceCall("did_3");
  // did_3 never answers, so a call that only rings is enough to make it Busy.
  pump();

  // Offline and Busy are ordinary endings and carry no error; Failure brings a code that says why,
  // as when did_1 calls itself.
  const struct {
    const char* callee;
    CallReason reason;
    std::optional<Error::Code> error;
  } cases[] = {
      {"did_away", CallReason::Offline, std::nullopt},
      {"did_3", CallReason::Busy, std::nullopt},
      {"did_nobody", CallReason::Failure, Error::Code::UserNotFound},
      {"did_1", CallReason::Failure, Error::Code::InvalidUsername},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.callee);
    // Emptied for each callee, so the count of one below belongs to this call alone.
    callerLog->events.clear();
    auto session = caller.client->asyncMakeVoiceCall(c.callee);
    pump();
    ASSERT_EQ(callerLog->events.size(), 1u);
    // Even a call that cannot be made returns a session; the failure comes later as an event under
    // the same id.
    EXPECT_EQ(callerLog->events[0].id, session->sessionId);
    EXPECT_EQ(callerLog->events[0].state, CallState::Ended);
    EXPECT_EQ(callerLog->events[0].reason, c.reason);
    EXPECT_EQ(callerLog->events[0].error, c.error);
    EXPECT_FALSE(caller.client->callSession(session->sessionId));
  }
}

TEST_F(CallTest, LoggingOffEndsTheCallForThePeer) {
  User caller = loggedIn("did_1");
  User callee = loggedIn("did_2");
  auto calleeLog = watch(callee);
  caller.client->asyncMakeVoiceCall("did_2");
  pump();
  ASSERT_FALSE(wait([&](Client::Done done) { caller.client->asyncLogoff(false, done); }).has_value());
  // The unanswered ring, then its end. The peer gets Offline as the reason, not Hangup.
  ASSERT_EQ(calleeLog->events.size(), 2u);
  EXPECT_EQ(calleeLog->events[1].state, CallState::Ended);
  EXPECT_EQ(calleeLog->events[1].reason, CallReason::Offline);
}

TEST_F(CallTest, AGoneDelegateHearsNothingAndUnknownIdsChangeNothing) {
  User caller = loggedIn("did_1");
  User callee = loggedIn("did_2");
  // The control: its single event proves that the ring went out, so the empty log of the removed
  // delegate is due to its removal. It would also show an event caused by the unknown ids.
  auto kept = watch(callee);
  {
    // The test's only pointer to this log ends with the block, before the call is made.
    auto gone = watch(callee);
  }
  auto removed = watch(callee);
  callee.client->removeCallDelegate(removed.get());
  caller.client->asyncEndCall("no-such-call", CallReason::Hangup);
  callee.client->asyncAnswerCall("no-such-call");
  caller.client->asyncMakeVoiceCall("did_2");
  pump();
  EXPECT_EQ(kept->events.size(), 1u);
  EXPECT_TRUE(removed->events.empty());
}

}  // namespace
}  // namespace im_test
