/*
 * Checks a single chat row, EMChatViewCell, without the chat screen: its reuse identifier, height,
 * delivery marks, taps and the bound on long text. The row helper takes a message, wraps it in a
 * model, builds the cell for that model's identifier, and lays it out inside the fixture's
 * recorder, which collects the events the row sends. Avatar taps are judged by the screen that
 * ends on top of the navigation stack. Loops take each row out of the recorder before building the
 * next, so a tap or a frame belongs to one row only.
 */
#include <gtest/gtest.h>

#include <string>

#include "BubbleHost.h"
#include "Contacts/NameCardInfoViewController.h"
#include "Messaging/EMChatTextBubbleView.h"
#include "Patients/PatientInfoViewController.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ShownText.h"

namespace messaging_test {
namespace {

using services::im::MessageBody;
namespace events = MessagingKeys::RouterEvent;

class ChatCellTest : public BubbleFixture {
 protected:
  std::shared_ptr<MessageModel> model(const std::shared_ptr<services::im::Message>& m) {
    return MessageModelManager::modelWithMessage(m, client);
  }
  // A share is marked in the ext, not in the body: case "g" below sends a plain text body with
  // this ext and must still get the Share identifier.
  static base::Value shareExt() {
    base::Value ext = names("李医生");
    ext["newMsgType"] = "share";
    ext["msgBody"] = {{"title", "t"}, {"shareUrl", "https://example.org"}};
    return ext;
  }
  // A row as the chat screen makes it, shown in the recorder.
  std::shared_ptr<EMChatViewCell> row(const std::shared_ptr<services::im::Message>& m, const std::string& chatter,
                                      const std::string& name = "张三") {
    // One model serves the identifier, the content and the height, so the bubble the cell is
    // created with fits the message it is then given.
    auto built = model(m);
    auto cell = EMChatViewCell::create(built, EMChatViewCell::cellIdentifierForMessageModel(*built));
    cell->setChatter(chatter);
    cell->setToUserRealName(name);
    cell->setMessageModel(built);
    // The frame's height comes from the same function the height tests check, so the bubble is
    // laid out in the room its row would have.
    cell->setFrame({0, 0, 375, EMChatViewCell::heightForMessageModel(*built)});
    recorder->addSubview(cell);
    cell->layoutIfNeeded();
    return cell;
  }
  // A body no bubble is made for; the tests use it to reach the fallbacks for identifier, height
  // and text.
  static MessageBody command() {
    MessageBody body;
    body.type = services::im::BodyType::Command;
    body.action = "login";
    return body;
  }
};

// The sender decides the side: the doctor's own account gives Sender, another account gives
// Receiver. The kind adds the suffix, and a command, which has none, ends at
// "MessageCellReceiver".
TEST_F(ChatCellTest, EachSideAndKindHasItsOwnReuseIdentifier) {
  struct Case {
    std::shared_ptr<services::im::Message> message;
    const char* identifier;
  };
  const std::vector<Case> cases{
      {text("a", "你好", kNow), "MessageCellReceiverText"},
      {text("b", "你好", kNow, kDoctorIm), "MessageCellSenderText"},
      {message("c", kDoctorIm, MessageBody::makeImage("", {10, 10}, 0.6, ""), kNow), "MessageCellSenderImage"},
      {message("d", kPatientIm, MessageBody::makeVideo("", "", {10, 10}, 1), kNow), "MessageCellReceiverVideo"},
      {message("e", kPatientIm, MessageBody::makeLocation(1, 2, "x"), kNow), "MessageCellReceiverLocation"},
      {message("f", kPatientIm, MessageBody::makeVoice("", 2), kNow), "MessageCellReceiverAudio"},
      {message("g", kPatientIm, MessageBody::makeText("分享"), kNow, shareExt()), "MessageCellReceiverShare"},
      {message("h", kPatientIm, command(), kNow), "MessageCellReceiver"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EMChatViewCell::cellIdentifierForMessageModel(*model(c.message)), c.identifier) << c.message->messageId();
}

TEST_F(ChatCellTest, ARowIsItsBubblePlusEightAndNeverLowerThan58) {
  EXPECT_EQ(EMChatViewCell::heightForMessageModel(*model(text("a", "好", kNow))), 58);
  // 144 less the 8 is a bubble 136 high, so a picture 400 high is scaled down. The one-character
  // text above stays under the floor and gets 58.
  EXPECT_EQ(EMChatViewCell::heightForMessageModel(
                *model(message("p", kPatientIm, MessageBody::makeImage("", {200, 400}, 0.6, ""), kNow))),
            144);
  auto bare = row(message("cmd", kPatientIm, command(), kNow), kPatientIm);
  EXPECT_EQ(EMChatViewCell::heightForMessageModel(*bare->messageModel()), 58);
  // The fallback is an ordinary text bubble, although the row's identifier carries no Text suffix.
  auto said = std::dynamic_pointer_cast<EMChatTextBubbleView>(bare->bubbleView());
  ASSERT_TRUE(said) << "a kind no bubble draws says so in words";
  EXPECT_EQ(said->textLabel()->text(), "此为新功能,需要更新");
}

// The activity view holds both the spinner and the retry button, so it is shown in two states:
// spinning while delivering, and with retry after a failure. Once delivered, the whole view is
// hidden.
TEST_F(ChatCellTest, AnOwnRowShowsItsDeliveryState) {
  struct Case {
    services::im::DeliveryState state;
    bool indicatorShown, spinning, retryShown;
  };
  for (const Case c : {Case{services::im::DeliveryState::Delivering, true, true, false},
                       Case{services::im::DeliveryState::Delivered, false, false, false},
                       Case{services::im::DeliveryState::Failed, true, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    auto m = text("own", "在吗", kNow, kDoctorIm);
    m->setDeliveryState(c.state);
    auto cell = row(m, kPatientIm);
    ASSERT_TRUE(cell->activityView());
    EXPECT_EQ(!cell->activityView()->isHidden(), c.indicatorShown);
    // Inside a hidden activity view the state of the spinner and the button doesn't matter, so it
    // is left unchecked.
    if (c.indicatorShown) {
      EXPECT_EQ(cell->activtiy()->isAnimating(), c.spinning);
      EXPECT_EQ(!cell->retryButton()->isHidden(), c.retryShown);
    }
    // Left of the bubble, centred on it.
    EXPECT_LT(cell->activityView()->frame().maxX(), cell->bubbleView()->frame().x());
    cell->removeFromSuperview();
  }
  // The view is null here, not merely hidden, so code that handles received rows must test the
  // pointer before using it.
  EXPECT_FALSE(row(text("in", "你好", kNow), kPatientIm)->activityView()) << "a received row has none";
}

TEST_F(ChatCellTest, TheRetryButtonSendsTheResendEventWithItsRow) {
  auto m = text("own", "在吗", kNow, kDoctorIm);
  // The state is set before the row is built, because the retry button shows only for a failed
  // message and the tap needs it visible.
  m->setDeliveryState(services::im::DeliveryState::Failed);
  auto cell = row(m, kPatientIm);
  ASSERT_TRUE(harness->tap(cell->retryButton())) << harness->lastError();
  // The whole list is compared, so one tap must send this event once and no other.
  EXPECT_EQ(recorder->events, std::vector<std::string>{events::kResendButtonTap});
}

// The sender picks the page, not the chatter: the doctor's own row sits in the patient's chat, yet
// opens the doctor's card. The patient reply below carries no name, so the name on that page has
// to come from the row.
TEST_F(ChatCellTest, TheAvatarOpensThePersonItShows) {
  struct Case {
    const char* what;
    std::shared_ptr<services::im::Message> message;
    std::string chatter, name;
    std::string opens;  // "card NAME", "patient NAME" or "" for nothing
  };
  const std::vector<Case> cases{
      {"own", text("own", "好", kNow, kDoctorIm), kPatientIm, "张三", "card 王示例"},
      {"a colleague", text("c", "好", kNow, kColleagueIm), kColleagueIm, "李医生", "card 李医生"},
      {"a patient", text("p", "好", kNow), kPatientIm, "张三", "patient 张三"},
      {"the assistant", text("a", "好", kNow, "doctor_assistant"), "doctor_assistant", "消息小助手", ""},
  };
  // The patient page asks for the patient as it loads.
  server.on("index.interface.php?a=chat&m=patientHome",
            testing_support::FakeReply::json(
                {{"code", 0}, {"msg", ""}, {"data", {{"gid", "1"}, {"gname", "高血压"}, {"sex", "2"}, {"age", "45"}}}}));
  // The card asks for the doctor's details as it loads.
  server.on("index.interface.php?a=doctor&m=doctor_row",
            testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", {{"nickname", "李医生"}}}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto cell = row(c.message, c.chatter, c.name);
    ASSERT_TRUE(harness->tap(cell->headImageView())) << harness->lastError();
    settle();
    // Stays empty when the top screen is neither page, which is what the assistant's case expects.
    std::string opened;
    if (auto card = std::dynamic_pointer_cast<NameCardInfoViewController>(navigation->topViewController())) {
      opened = "card " + card->model().realname;
      EXPECT_EQ(card->title(), "详细资料");
    } else if (auto patient = std::dynamic_pointer_cast<PatientInfoViewController>(navigation->topViewController())) {
      opened = "patient " + patient->model().realname;
      EXPECT_EQ(patient->title(), c.name);
      EXPECT_EQ(patient->model().hxusername, kPatientIm);
    }
    EXPECT_EQ(opened, c.opens);
    // Going back only after a push keeps the stack as it was for the next case.
    if (!opened.empty()) {
      harness->back();
      settle();
    }
    cell->removeFromSuperview();
  }
}

// A peer's text of megabytes lays out as a bubble of bounded length and height; the message
// itself keeps every character (copying takes them all).
TEST_F(ChatCellTest, ATextOfMegabytesLaysOutABoundedBubble) {
  struct Case {
    const char* what;
    std::size_t length;
    bool cut;
  };
  // The middle case sits exactly on the limit and must stay whole; cutting starts one character
  // later.
  for (const auto& c : {Case{"a short text", 20, false}, Case{"5,000 characters", ui::kMaxBubbleTextLength, false},
                        Case{"10 MB", 10'000'000, true}}) {
    SCOPED_TRACE(c.what);
    const std::string content(c.length, 'x');
    auto cell = row(text(std::string("t") + std::to_string(c.length), content, kNow), kPatientIm);
    // The model keeps the full content; only the label's text is shortened.
    EXPECT_EQ(cell->messageModel()->content.size(), c.length);
    auto bubble = std::dynamic_pointer_cast<EMChatTextBubbleView>(cell->bubbleView());
    ASSERT_TRUE(bubble);
    const std::string shown = bubble->textLabel()->text();
    // The ellipsis counts towards the limit: with a limit of 5,000, a cut text is 4,999 characters
    // and "…".
    EXPECT_EQ(shown, c.cut ? std::string(ui::kMaxBubbleTextLength - 1, 'x') + "…" : content);
    EXPECT_LE(EMChatViewCell::heightForMessageModel(*cell->messageModel()),
              EMChatViewCell::heightForMessageModel(*model(text("limit", std::string(ui::kMaxBubbleTextLength, 'x'), kNow))));
  }
}

}  // namespace
}  // namespace messaging_test
