/*
 * Drives the voice call screen from both ends: the doctor's screen runs on the fixture's client
 * while a second client, the colleague, rings, answers or hangs up. Status changes travel between
 * the two through the main run loop, so a test runs the pending work to see a state in passing and
 * settles to let the screen finish and close. What the colleague hears is logged in order, and the
 * session id needed to act for the colleague is read from that log. The tests then look at the
 * screen's texts and frames, the message left in the chat and the number of close notifications.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Messaging/CallSessionViewController.h"
#include "base/NotificationCenter.h"
#include "services/im/CallSession.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Screen.h"

namespace messaging_test {
namespace {

using services::im::CallReason;
using services::im::CallSession;
using services::im::CallState;

// What the colleague's side hears of its calls.
class PeerLog : public services::im::CallDelegate {
 public:
  // Copies taken at each change, so earlier states stay readable after the call moves on. Entry i
  // here belongs to entry i of reasons.
  std::vector<CallSession> sessions;
  std::vector<CallReason> reasons;
  void callSessionStatusChanged(const CallSession& session, CallReason reason,
                                const std::optional<services::im::Error>&) override {
    sessions.push_back(session);
    reasons.push_back(reason);
  }
};

class CallSessionTest : public ChatFixture {
 protected:
  std::shared_ptr<PeerLog> peer = std::make_shared<PeerLog>();
  std::shared_ptr<CallSessionViewController> screen;
  // Counts the posts of callControllerClose, so a screen that closes twice is caught as well as
  // one that never does.
  int closes = 0;

  CallSessionTest() {
    colleague->addCallDelegate(peer);
    base::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<void>(peer), "callControllerClose", [this](const base::Notification&) { ++closes; });
  }

  void presentOver(const std::shared_ptr<CallSessionViewController>& call) {
    screen = call;
    // A test that has already hosted a navigation controller, such as the one with the open chat,
    // keeps it and gets the call presented over it. The others get a plain screen underneath.
    if (!navigation) {
      navigation = ZVNavigationController::create(AllocDeallocViewController::create<BasicViewController>());
      harness->host(navigation);
    }
    navigation->presentViewController(call, false);
    settle();
  }
  // The doctor rings the colleague.
  void callOut(const std::string& to = kColleagueIm) {
    presentOver(CallSessionViewController::initCallOutWithSession(client->asyncMakeVoiceCall(to)));
  }
  // The colleague rings the doctor.
  void callIn() {
    auto rung = colleague->asyncMakeVoiceCall(kDoctorIm);
    // The ring has to be delivered before the doctor's client knows the session. The screen is
    // then built from the doctor's own view of the call, looked up by the shared id, and not from
    // the colleague's object.
    base::RunLoop::main().runPending();
    auto session = client->callSession(rung->sessionId);
    ASSERT_TRUE(session);
    presentOver(CallSessionViewController::initCallInWithSession(session));
  }
  // The id of the first call heard since the log was last cleared. A test that rings again must
  // clear sessions first or it would act on the old call.
  std::string peerSessionId() const { return peer->sessions.empty() ? "" : peer->sessions.front().sessionId; }
  bool presented() const { return !harness->presentedControllers().empty(); }
  std::shared_ptr<ui::Button> button(const std::string& title) const {
    return std::dynamic_pointer_cast<ui::Button>(harness->find(title));
  }
  // The last message kept in the doctor's chat with `chatter`.
  std::string lastCallMessage(const std::string& chatter = kColleagueIm) {
    // Gives an empty string when the chat holds no message. Any message found must also be read
    // and come from the doctor, since a call message is a note on the doctor's own side.
    auto latest = client->conversationForChatter(chatter, false)->latestMessage();
    if (!latest || latest->bodies().empty()) return "";
    EXPECT_TRUE(latest->isRead());
    EXPECT_EQ(latest->from(), kDoctorIm);
    return latest->bodies().front().text;
  }
};

TEST_F(CallSessionTest, ARingOutShowsTheHangUpAloneWideAndTheToggles) {
  callOut();
  EXPECT_TRUE(harness->shows("正在建立连接..."));
  EXPECT_TRUE(harness->shows(kColleagueIm));
  EXPECT_TRUE(harness->findPicture("callBg.png"));
  EXPECT_TRUE(harness->findPicture("chatListCellHead"));
  EXPECT_FALSE(button("接听"));
  auto hangup = button("挂断");
  ASSERT_TRUE(hangup);
  const double width = ui::Screen::main().bounds().width();
  const double height = ui::Screen::main().bounds().height();
  // The button is 200 wide and centred, with its top 140 above the bottom edge, the same height as
  // the pair of buttons on an incoming call.
  EXPECT_EQ(hangup->frame(), (ui::Rect{(width - 200) / 2, height - 120 - 20, 200, 40}));
  EXPECT_TRUE(harness->shows("静音"));
  EXPECT_TRUE(harness->shows("免提"));
  EXPECT_TRUE(harness->findPicture("call_silence"));
  EXPECT_TRUE(harness->findPicture("call_out"));
}

TEST_F(CallSessionTest, ARingInWaitsWithHangUpAndAnswerSideBySide) {
  callIn();
  EXPECT_TRUE(harness->shows("等待接听..."));
  const double width = ui::Screen::main().bounds().width();
  const double height = ui::Screen::main().bounds().height();
  auto hangup = button("挂断");
  auto answer = button("接听");
  ASSERT_TRUE(hangup && answer);
  // Each button is 100 wide and centred on a quarter line: on a screen 320 wide they would start
  // at 30 and at 190.
  EXPECT_EQ(hangup->frame(), (ui::Rect{width / 4 - 50, height - 140, 100, 40}));
  EXPECT_EQ(answer->frame(), (ui::Rect{width * 3 / 4 - 50, height - 140, 100, 40}));
  EXPECT_FALSE(harness->shows("静音"));
  EXPECT_FALSE(harness->shows("免提"));
}

TEST_F(CallSessionTest, AnswerSwitchesToTheTalkingLayoutAndCountsTheSeconds) {
  callIn();
  ASSERT_TRUE(harness->tap("接听")) << harness->lastError();
  // Checked before the loop settles, because the overlay goes as soon as the call is set up.
  EXPECT_TRUE(harness->shows("正在初始化语音通话..."));
  settle();
  EXPECT_TRUE(harness->shows("可以通话了..."));
  EXPECT_FALSE(harness->shows("正在初始化语音通话...")) << "the overlay went";
  EXPECT_FALSE(button("接听"));
  const double width = ui::Screen::main().bounds().width();
  EXPECT_EQ(button("挂断")->frame().size.width, 200);
  EXPECT_EQ(button("挂断")->frame().x(), (width - 200) / 2);
  EXPECT_TRUE(harness->shows("静音"));
  ASSERT_EQ(peer->sessions.back().status, CallState::Accepted) << "the colleague hears the answer";
  harness->advance(9);
  EXPECT_TRUE(harness->shows("00:9"));
  // 9 + 56 = 65 seconds, which is one minute and five seconds, shown without a leading zero.
  harness->advance(56);
  EXPECT_TRUE(harness->shows("1:5"));
}

TEST_F(CallSessionTest, TheLengthIsShownWithoutPadding) {
  // Below a minute the minutes are a fixed 00, and hours appear from 3600 on. 3725 = 3600 + 2 * 60
  // + 5 gives 1:2:5.
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{0, "00:0"}, {9, "00:9"}, {59, "00:59"}, {60, "1:0"}, {65, "1:5"}, {3599, "59:59"}, {3600, "1:0:0"},
               {3725, "1:2:5"}};
  for (const auto& c : cases) EXPECT_EQ(CallSessionViewController::timeText(c.seconds), c.text) << c.seconds;
}

TEST_F(CallSessionTest, AnEndedCallLeavesAMessageByItsReasonAndCloses) {
  const struct {
    CallReason reason;
    const char* message;
  } cases[] = {
      {CallReason::Busy, "对方正在通话中"},
      {CallReason::Reject, "对方拒接语音通话"},
      {CallReason::Hangup, "取消语音通话"},
      {CallReason::NoResponse, "语音通话结束"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The passes share one fixture, so the count and the colleague's log start afresh. The four
    // texts differ, so a message left by the pass before can't stand in for a missing one.
    closes = 0;
    peer->sessions.clear();
    callOut();
    ASSERT_FALSE(peerSessionId().empty());
    colleague->asyncEndCall(peerSessionId(), c.reason);
    // Only pending work is run here: the screen already says the call is over but still stands.
    // The settle further down lets it close.
    base::RunLoop::main().runPending();
    EXPECT_EQ(lastCallMessage(), c.message);
    EXPECT_TRUE(harness->shows("通话已挂断"));
    EXPECT_FALSE(button("挂断"));
    settle();
    EXPECT_FALSE(presented());
    EXPECT_EQ(closes, 1);
  }
}

TEST_F(CallSessionTest, ACallThatLastedEndsAsEndedWhateverTheReason) {
  callOut();
  colleague->asyncAnswerCall(peerSessionId());
  settle();
  ASSERT_TRUE(harness->shows("可以通话了..."));
  // Some talking time must pass first. The same Hangup on a call nobody answered leaves the text
  // for a cancelled call instead.
  harness->advance(3);
  colleague->asyncEndCall(peerSessionId(), CallReason::Hangup);
  base::RunLoop::main().runPending();
  EXPECT_EQ(lastCallMessage(), "语音通话结束");
}

TEST_F(CallSessionTest, AFailedCallShowsTheErrorAndEndsWhenTheAlertGoes) {
  callOut("did_nobody");
  // The message is kept under the id that was rung, even though no such user exists.
  EXPECT_EQ(lastCallMessage("did_nobody"), "语音通话失败");
  EXPECT_TRUE(harness->shows("连接失败"));
  const auto alerts = harness->alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "错误");
  EXPECT_EQ(alerts[0]->message(), "no user did_nobody");
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  settle();
  EXPECT_FALSE(presented());
  EXPECT_EQ(closes, 1);
}

TEST_F(CallSessionTest, HangingUpTellsThePeerARejectBeforeAnswerAndAHangUpAfter) {
  callIn();
  ASSERT_TRUE(harness->tap("挂断"));
  settle();
  ASSERT_FALSE(peer->reasons.empty());
  EXPECT_EQ(peer->reasons.back(), CallReason::Reject);
  EXPECT_FALSE(presented());
  EXPECT_EQ(lastCallMessage(), "") << "the side that hangs up is told nothing and keeps no message";

  // The log is emptied between the three calls so that each check sees one call only. Here the
  // doctor cancels an own call before it is answered, which is a Hangup and not a Reject.
  peer->reasons.clear();
  callOut();
  ASSERT_TRUE(harness->tap("挂断"));
  settle();
  ASSERT_EQ(peer->reasons.size(), 2u) << "rung, then ended";
  EXPECT_EQ(peer->reasons.back(), CallReason::Hangup);

  peer->sessions.clear();
  peer->reasons.clear();
  callIn();
  ASSERT_TRUE(harness->tap("接听"));
  settle();
  harness->advance(2);
  ASSERT_TRUE(harness->tap("挂断"));
  settle();
  EXPECT_EQ(peer->reasons.back(), CallReason::Hangup) << "an answered call is hung up, not rejected";
}

TEST_F(CallSessionTest, TheCallMessageReachesTheOpenChat) {
  chat = AllocDeallocViewController::create<ChatViewController>(kColleagueIm, false);
  chat->setToUserRealName("赵医生");
  navigation = ZVNavigationController::create(AllocDeallocViewController::create<BasicViewController>());
  harness->host(navigation);
  navigation->pushViewController(chat, false);
  settle();
  ASSERT_TRUE(rows().empty());
  callOut();
  colleague->asyncEndCall(peerSessionId(), CallReason::Reject);
  settle();
  EXPECT_FALSE(presented());
  // The last row is compared, as the message comes below a time row.
  const auto shown = rows();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "me text 对方拒接语音通话");
}

TEST_F(CallSessionTest, OtherSessionsAndUnknownStatesChangeNothing) {
  callOut();
  // This session is ended and carries an error, either of which would matter to the screen if the
  // id were its own. The next one has the right id but a state and a reason outside their enums.
  CallSession other;
  other.sessionId = "another-call";
  other.status = CallState::Ended;
  screen->callSessionStatusChanged(other, CallReason::Busy, services::im::Error{services::im::Error::Code::UserNotFound, "x"});
  CallSession odd = *client->callSession(peerSessionId());
  odd.status = static_cast<CallState>(42);
  screen->callSessionStatusChanged(odd, static_cast<CallReason>(99), std::nullopt);
  settle();
  EXPECT_TRUE(presented());
  EXPECT_TRUE(harness->shows("正在建立连接..."));
  EXPECT_TRUE(harness->alerts().empty());
  EXPECT_EQ(lastCallMessage(), "");
}

TEST_F(CallSessionTest, TheScreenAndItsTimerGoWhenItCloses) {
  callIn();
  ASSERT_TRUE(harness->tap("接听"));
  settle();
  std::weak_ptr<CallSessionViewController> gone = screen;
  // The fixture's own reference has to go first, or the weak pointer could never expire. The extra
  // five seconds give a timer still running the chance to show itself.
  screen.reset();
  ASSERT_TRUE(harness->tap("挂断"));
  settle();
  harness->advance(5);
  EXPECT_TRUE(gone.expired()) << "nothing, the timer neither, keeps the closed screen";
}

TEST_F(CallSessionTest, TheTogglesOnlyToggle) {
  callOut();
  auto silence = std::dynamic_pointer_cast<ui::Button>(harness->findPicture("call_silence"));
  ASSERT_TRUE(silence);
  ASSERT_TRUE(harness->tap(silence));
  EXPECT_TRUE(silence->isSelected());
  ASSERT_TRUE(harness->tap(silence));
  EXPECT_FALSE(silence->isSelected());
  EXPECT_TRUE(presented());
  // One entry means that neither tap on the toggle sent the colleague a status change.
  EXPECT_EQ(peer->sessions.size(), 1u) << "the call only rang";
}

}  // namespace
}  // namespace messaging_test
