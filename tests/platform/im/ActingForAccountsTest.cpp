/*
 * Drives the loopback hub as a sender for accounts that have no client, and checks what the
 * receiving client is told, what it stores and what the hub refuses. A test typically builds a
 * record with the fixture's helper, changes the field under test and hands it to the hub, which
 * answers at once with an error or with nothing. A client already logged in hears an accepted
 * message only once the test pumps, so checks on its delegate and its conversations come after
 * that. The last test needs neither hub nor client and checks how a received timestamp is read.
 */
#include <string>
#include <vector>

#include "ImFixture.h"
#include "base/Files.h"
#include "base/JsonDepth.h"
#include "base/Paths.h"

namespace im_test {
namespace {

// The hub acting for accounts that no client drives: the demo's patients and colleagues.
class ActingForAccountsTest : public ImTest {
 protected:
  // Only the patient's account is made here. The doctor's is left to the tests: some log him in
  // from the start, while others create the account and log in later, or not at all, because the
  // messages must find him away.
  void SetUp() override {
    ImTest::SetUp();
    ASSERT_FALSE(hub->createAccount("uid_3001", "pw-uid_3001").has_value());
  }

  // Writes the bytes under the sandbox's temporary folder and returns the path for an attachment
  // to point at. The check is an EXPECT because an ASSERT cannot be used in a function that
  // returns a value.
  std::string file(const std::string& name, const std::string& bytes) {
    auto path = base::paths::tmp() / name;
    EXPECT_TRUE(base::files::writeAtomically(path, bytes));
    return path.string();
  }

  // Builds a message that is valid by default, so a test that spoils one field knows that field
  // caused the refusal. Sender and receiver are fixed; tests that need others overwrite them on
  // the returned record.
  static MessageRecord fromPatient(std::string id, std::int64_t timestamp, std::vector<MessageBody> bodies) {
    MessageRecord message;
    message.messageId = std::move(id);
    message.from = "uid_3001";
    message.to = "did_10086";
    message.timestamp = timestamp;
    message.bodies = std::move(bodies);
    message.ext = {{"fromRealName", "张三"}, {"fromAvatar", ""}, {"toRealName", "王示例"}, {"toAvatar", ""}};
    return message;
  }
};

TEST_F(ActingForAccountsTest, AMessageOnBehalfOfAnAccountKeepsItsIdTimeBodiesExtensionAndFiles) {
  User doctor = loggedIn("did_10086");
  // The explicit length takes exactly the two leading bytes and the 14 characters after them.
  // These bytes only need to be recognisable when they come back, as nothing here decodes them as
  // a picture.
  auto picture = file("pressure.jpg", std::string("\xFF\xD8pressure-chart", 16));
  auto message = fromPatient("demo-3001-1", 1741915000000,
                             {MessageBody::makeText("这是我昨天的血压记录"),
                              MessageBody::makeImage(picture, {640, 480}, 0.6, "pressure.jpg")});
  // The call returns an optional error, so false means the hub took the message.
  ASSERT_FALSE(hub->deliverMessage(message).has_value());
  pump();

  ASSERT_EQ(doctor.delegate->received.size(), 1u);
  auto received = doctor.delegate->received[0];
  EXPECT_EQ(received->messageId(), "demo-3001-1");
  EXPECT_EQ(received->from(), "uid_3001");
  EXPECT_EQ(received->conversationChatter(), "uid_3001");
  EXPECT_EQ(received->timestamp(), 1741915000000);
  EXPECT_EQ(received->ext(), message.ext);
  ASSERT_EQ(received->bodies().size(), 2u);
  EXPECT_EQ(received->bodies()[0].text, "这是我昨天的血压记录");
  const auto body = received->bodies()[1];
  EXPECT_TRUE(body.localPath.empty()) << "the patient's paths never reach the doctor";
  EXPECT_EQ(body.size, (Size{640, 480}));

  // The picture stays on the service, for the picture and for its thumbnail.
  bool done = false;
  // The callback runs during the pump below, not necessarily inside this call. The flag proves
  // that it ran at all; without it a callback that never came would pass unnoticed.
  doctor.client->asyncFetchMessageThumbnail(received, nullptr, [&](const MessagePtr&, std::optional<Error> error) {
    EXPECT_FALSE(error.has_value());
    done = true;
  });
  pump();
  ASSERT_TRUE(done);
  // The record named no separate thumbnail, so the bytes fetched for it are those of the whole
  // picture.
  EXPECT_EQ(base::files::read(received->bodies()[1].thumbnailLocalPath), base::files::read(picture));
}

TEST_F(ActingForAccountsTest, MessagesForAnAccountAwayWaitForItsLogIn) {
  ASSERT_FALSE(hub->createAccount("did_10086", "pw-did_10086").has_value());
  // The account exists but nobody is logged in as it, so the hub must hold both messages instead
  // of refusing them.
  ASSERT_FALSE(hub->deliverMessage(fromPatient("demo-3001-1", 1741900000000, {MessageBody::makeText("早上好")})));
  ASSERT_FALSE(hub->deliverMessage(fromPatient("demo-3001-2", 1741910000000, {MessageBody::makeText("在吗")})));
  User doctor = makeClient("did_10086");
  ASSERT_FALSE(login(doctor, "pw-did_10086").has_value());
  // Messages that waited are told through the delegate's offline list, not the received one, and
  // are there as soon as the log-in completes, oldest first.
  ASSERT_EQ(doctor.delegate->offline.size(), 2u);
  EXPECT_EQ(doctor.delegate->offline[0]->messageId(), "demo-3001-1");
  EXPECT_EQ(doctor.delegate->offline[1]->timestamp(), 1741910000000);
}

TEST_F(ActingForAccountsTest, AMessageThatCannotBeDeliveredIsRefused) {
  // The receiver must exist, or the cases about the body, the group flag and the file would fail
  // for an unknown user instead.
  ASSERT_FALSE(hub->createAccount("did_10086", "pw-did_10086").has_value());
  struct Case {
    const char* what;
    MessageRecord message;
    Error::Code code;
  };
  auto unknownSender = fromPatient("x1", 1, {MessageBody::makeText("hi")});
  unknownSender.from = "uid_9";
  auto unknownReceiver = fromPatient("x2", 1, {MessageBody::makeText("hi")});
  unknownReceiver.to = "did_9";
  // Everything but the flag is valid, and the receiver is still a user's name, so the flag alone
  // brings the refusal.
  auto group = fromPatient("x4", 1, {MessageBody::makeText("hi")});
  group.isGroup = true;
  std::vector<Case> cases = {
      {"an unknown sender", unknownSender, Error::Code::UserNotFound},
      {"an unknown receiver", unknownReceiver, Error::Code::UserNotFound},
      {"no body", fromPatient("x3", 1, {}), Error::Code::EmptyBody},
      {"a group", group, Error::Code::InvalidBody},
      {"a missing file", fromPatient("x5", 1, {MessageBody::makeVoice("/nowhere/voice.amr", 3)}),
       Error::Code::AttachmentNotFound},
  };
  for (const auto& c : cases) {
    auto error = hub->deliverMessage(c.message);
    // Stops here when there is no error, since the next line reads the code out of it.
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_EQ(error->code, c.code) << c.what;
  }
}

// A message is copied on its way to each receiver: an extension nested deeper than any
// sender needs is refused before it is copied once.
TEST_F(ActingForAccountsTest, AnExtensionNestedTooDeeplyIsRefused) {
  User doctor = loggedIn("did_10086");
  struct Case {
    const char* what;
    std::size_t depth;
    bool delivered;
  };
  // `depth` containers, the innermost empty: it lies under one fewer.
  for (const auto& c : {Case{"at the limit", base::kMaxValueDepth + 1, true}, Case{"one past it", base::kMaxValueDepth + 2, false},
                        Case{"48,000 deep", 48'000, false}}) {
    SCOPED_TRACE(c.what);
    doctor.delegate->received.clear();
    auto message = fromPatient(std::string("deep-") + std::to_string(c.depth), 1, {MessageBody::makeText("hi")});
    // The extension dictionary is the first container and the array under "nested" the second, so
    // the loop starts at level 2 and adds depth minus two more. For a depth of 5 it runs at levels
    // 2, 3 and 4, which gives 2 + 3 = 5 containers.
    base::Value* inner = &message.ext["nested"];
    *inner = base::Value::array();
    // Each new array is put into the innermost one, and the pointer then moves into it. Arrays
    // further out are not touched again, so the pointer stays valid.
    for (std::size_t level = 2; level < c.depth; ++level) inner = &inner->emplace_back(base::Value::array());
    auto error = hub->deliverMessage(std::move(message));
    pump();
    EXPECT_EQ(!error.has_value(), c.delivered);
    if (error) {
      EXPECT_EQ(error->code, Error::Code::InvalidExtension);
    }
    // A refusal must also leave the doctor with nothing, which only shows after the pump.
    EXPECT_EQ(doctor.delegate->received.size(), c.delivered ? 1u : 0u);
  }
}

// An id names one message: a later message with the same id, from the same sender or from
// another, never replaces what the doctor has, nor shows twice.
TEST_F(ActingForAccountsTest, AReceivedMessageNeverRewritesAStoredOne) {
  ASSERT_FALSE(hub->createAccount("uid_3002", "pw-uid_3002").has_value());
  User doctor = loggedIn("did_10086");
  ASSERT_FALSE(hub->deliverMessage(fromPatient("same-id", 1741910400000, {MessageBody::makeText("原来的")})));
  pump();
  struct Case {
    const char* what;
    const char* from;
    const char* text;
  };
  for (const auto& c : {Case{"the same sender again", "uid_3001", "重复的"}, Case{"another patient", "uid_3002", "冒充的"}}) {
    SCOPED_TRACE(c.what);
    // The claim is stamped one second later and has another text, so a replacement would show in
    // either field.
    auto claim = fromPatient("same-id", 1741910401000, {MessageBody::makeText(c.text)});
    claim.from = c.from;
    // The hub accepts the repeated id without an error; what is checked is that the doctor's side
    // ignores it.
    ASSERT_FALSE(hub->deliverMessage(claim));
    pump();
    // The list is not cleared between cases, so it still holds just the first message.
    EXPECT_EQ(doctor.delegate->received.size(), 1u);
    auto kept = doctor.client->conversationForChatter("uid_3001", false)->loadNumbersOfMessages(10, INT64_MAX);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->bodies().at(0).text, "原来的");
    EXPECT_EQ(kept[0]->timestamp(), 1741910400000);
    // The second patient's claim must not open a conversation of its own under that name either.
    EXPECT_TRUE(doctor.client->conversationForChatter("uid_3002", false)->loadNumbersOfMessages(10, INT64_MAX).empty());
  }
}

// A sender whose library writes the extension as JSON text still names itself; an
// extension of no dictionary at all is dropped, and the message still arrives.
TEST_F(ActingForAccountsTest, AnExtensionSentAsTextIsReadAsTheDictionaryItHolds) {
  User doctor = loggedIn("did_10086");
  struct Case {
    const char* what;
    base::Value ext;
    base::Value received;
  };
  // A null value stands for an extension that was dropped. Text is parsed only to find a
  // dictionary: valid JSON that holds a list is dropped just like text that is no JSON.
  const std::vector<Case> cases{
      {"JSON text of a dictionary", R"({"fromRealName":"张三","fromAvatar":""})", {{"fromRealName", "张三"}, {"fromAvatar", ""}}},
      {"JSON text of a list", R"(["张三"])", nullptr},
      {"plain text", "张三", nullptr},
      {"a number", 12, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doctor.delegate->received.clear();
    // Each case needs an id of its own, because a message with an id already stored would be
    // ignored.
    auto message = fromPatient("text-ext-" + std::to_string(++n), 1, {MessageBody::makeText("hi")});
    message.ext = c.ext;
    ASSERT_FALSE(hub->deliverMessage(message));
    pump();
    ASSERT_EQ(doctor.delegate->received.size(), 1u);
    EXPECT_EQ(doctor.delegate->received[0]->ext(), c.received);
    // Read back by id as well, so that what the delegate was told and what was stored are both
    // compared.
    auto stored = doctor.client->conversationForChatter("uid_3001", false)->loadMessage(message.messageId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ext(), c.received);
  }
}

// A peer's library may send bytes that are no UTF-8, in a text or in the extension (its
// texts, the names of its entries, or the JSON text it is written as): the message still
// lands in its sender's conversation, each ill-formed sequence as U+FFFD, and the receiver
// hears it as it is stored.
TEST_F(ActingForAccountsTest, TextsThatAreNoUtf8ArriveInTheirSendersConversation) {
  User doctor = loggedIn("did_10086");
  // The length of 13 keeps what follows the NUL, where a plain literal would end after "hi". The
  // brackets are never closed, and as this is a message's text it must come through unchanged, not
  // be parsed.
  const std::string brackets = std::string("hi\0deep\t{\"d\":", 13) + std::string(41429, '[');
  struct Case {
    const char* what;
    std::string text;
    base::Value ext;
    std::string stored;
    base::Value storedExt;
  };
  // EF BF BD is U+FFFD in UTF-8. A sequence cut short counts as one fault: E5 AD, two bytes of a
  // three-byte character, becomes a single U+FFFD and not two. Names of entries are repaired like
  // their values, at any depth tried here.
  const std::vector<Case> cases{
      {"a stray continuation byte", "字\x97字", nullptr, "字\xEF\xBF\xBD字", nullptr},
      {"a sequence cut short", "ab\xE5\xAD", nullptr, "ab\xEF\xBF\xBD", nullptr},
      {"a NUL and 41,429 brackets", brackets, {{"fromRealName", "张三"}}, brackets, {{"fromRealName", "张三"}}},
      {"a name that is no UTF-8", "好", {{"fromRealName", "张\xFF"}}, "好", {{"fromRealName", "张\xEF\xBF\xBD"}}},
      {"an entry's name and a text deep inside",
       "好",
       {{"n\xC3", {{"list", {"ok", "ab\xE5\xAD"}}}}},
       "好",
       {{"n\xEF\xBF\xBD", {{"list", {"ok", "ab\xEF\xBF\xBD"}}}}}},
      {"JSON text with a byte that is no UTF-8", "好", "{\"fromRealName\":\"张\x97\"}", "好",
       {{"fromRealName", "张\xEF\xBF\xBD"}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doctor.delegate->received.clear();
    auto message = fromPatient("bytes-" + std::to_string(++n), 1, {MessageBody::makeText(c.text)});
    message.ext = c.ext;
    ASSERT_FALSE(hub->deliverMessage(message));
    pump();
    // Finding the message under the sender's name shows that the bad bytes did not keep it out of
    // that conversation.
    auto stored = doctor.client->conversationForChatter("uid_3001", false)->loadMessage(message.messageId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bodies().at(0).text, c.stored);
    EXPECT_EQ(stored->ext(), c.storedExt);
    ASSERT_EQ(doctor.delegate->received.size(), 1u);
    EXPECT_EQ(doctor.delegate->received[0]->ext(), c.storedExt);
  }
}

TEST_F(ActingForAccountsTest, AHandlerHearsWhatIsSentToItsAccountAndMayAnswer) {
  User doctor = loggedIn("did_10086");
  std::vector<std::string> heard;
  // The handler answers from inside its own call, so the hub must accept a new delivery while it
  // is handing one over. The answer has an empty id and a zero time.
  hub->setMessageHandler("uid_3001", [&](const MessageRecord& message) {
    heard.push_back(message.from + ": " + message.bodies.at(0).text);
    auto answer = fromPatient("", 0, {MessageBody::makeText("好的，谢谢医生！")});
    EXPECT_FALSE(hub->deliverMessage(answer).has_value());
  });

  ASSERT_FALSE(send(doctor, text("uid_3001", "请把今天的血压也发给我")).has_value());
  pump();
  EXPECT_EQ(heard, (std::vector<std::string>{"did_10086: 请把今天的血压也发给我"}));
  ASSERT_EQ(doctor.delegate->received.size(), 1u);
  EXPECT_EQ(doctor.delegate->received[0]->bodies().at(0).text, "好的，谢谢医生！");
  EXPECT_FALSE(doctor.delegate->received[0]->messageId().empty()) << "a message without an id gets one";

  // Passing null removes the handler. Sending to the account still succeeds afterwards; only the
  // count of what was heard stays as it was.
  hub->setMessageHandler("uid_3001", nullptr);
  ASSERT_FALSE(send(doctor, text("uid_3001", "谢谢")).has_value());
  pump();
  EXPECT_EQ(heard.size(), 1u) << "the handler is gone";
}

// An account the hub answers for, which no client logs in as, holds only the newest messages it
// was sent: thousands of walks that write to a demo patient leave the hub holding no more.
TEST_F(ActingForAccountsTest, AnAccountTheHubAnswersForHoldsOnlyItsNewestMessages) {
  User doctor = loggedIn("did_10086");
  int heard = 0;
  hub->setMessageHandler("uid_3001", [&](const MessageRecord&) { ++heard; });
  // Sends 300 more than the hub keeps, numbered from 0. Numbers 0 to 299 are pushed out, so the
  // oldest one left is number 300 and the newest is the total minus one.
  const std::size_t sent = LoopbackHub::kMostWaitingForTheHubsOwn + 300;
  for (std::size_t i = 0; i < sent; ++i)
    ASSERT_FALSE(send(doctor, text("uid_3001", "第" + std::to_string(i) + "次随访")).has_value());
  pump();
  EXPECT_EQ(heard, static_cast<int>(sent)) << "the handler hears every one";
  // The handler is removed before a client logs in as the patient, which is how the test gets to
  // see what the hub still holds.
  hub->setMessageHandler("uid_3001", nullptr);
  User patient = makeClient("uid_3001");
  ASSERT_FALSE(login(patient, "pw-uid_3001").has_value());
  ASSERT_EQ(patient.delegate->offline.size(), LoopbackHub::kMostWaitingForTheHubsOwn);
  EXPECT_EQ(patient.delegate->offline.front()->bodies().at(0).text, "第300次随访");
  EXPECT_EQ(patient.delegate->offline.back()->bodies().at(0).text, "第" + std::to_string(sent - 1) + "次随访");
}

TEST_F(ActingForAccountsTest, ABuddyRequestLeftForAnAccountReachesItAsFromThatAccount) {
  ASSERT_FALSE(hub->createAccount("did_10087", "pw-did_10087").has_value());
  ASSERT_FALSE(hub->leaveBuddyRequest("did_10087", "uid_3001", "我是李医生").has_value());
  User patient = makeClient("uid_3001");
  ASSERT_FALSE(login(patient, "pw-uid_3001").has_value());
  EXPECT_EQ(patient.delegate->count("buddyRequest"), 1);
  EXPECT_EQ(patient.delegate->lastUsername, "did_10087");
  EXPECT_EQ(patient.delegate->lastText, "我是李医生");
  // Accepting makes the two accounts buddies, which the first refusal below depends on.
  ASSERT_FALSE(wait([&](auto done) { patient.client->acceptBuddyRequest("did_10087", done); }).has_value());

  EXPECT_EQ(hub->leaveBuddyRequest("did_10087", "uid_3001", "again")->code, Error::Code::AlreadyBuddy);
  EXPECT_EQ(hub->leaveBuddyRequest("did_404", "uid_3001", "")->code, Error::Code::UserNotFound);
  // A request from an account to itself is answered as an unknown user, although the account
  // exists.
  EXPECT_EQ(hub->leaveBuddyRequest("uid_3001", "uid_3001", "")->code, Error::Code::UserNotFound);
}

// A burst the service hands on at once is stored whole, in order, and told in batches: the
// unread count changes once a batch, not once a message.
TEST_F(ActingForAccountsTest, ABurstIsStoredWholeAndToldOncePerBatch) {
  User doctor = loggedIn("did_10086");
  constexpr std::size_t kBurst = 1200;
  std::vector<std::string> sent;
  for (std::size_t i = 0; i < kBurst; ++i) {
    sent.push_back("burst-" + std::to_string(i));
    // Stamps rise by one millisecond, so the order by time in the store is the order of sending
    // and the two lists can be compared directly.
    ASSERT_FALSE(hub->deliverMessage(fromPatient(sent.back(), 1741910400000 + static_cast<std::int64_t>(i),
                                                 {MessageBody::makeText("第" + std::to_string(i) + "条")})));
  }
  // Taken before the pump, so the difference below counts only the changes the burst causes.
  const int unreadBefore = doctor.delegate->count("unread");
  pump();
  std::vector<std::string> told, stored;
  for (const auto& message : doctor.delegate->received) told.push_back(message->messageId());
  for (const auto& message :
       doctor.client->conversationForChatter("uid_3001", false)->loadNumbersOfMessages(2 * kBurst, INT64_MAX))
    stored.push_back(message->messageId());
  EXPECT_EQ(told, sent);
  EXPECT_EQ(stored, sent);
  // Division rounded up: with a batch of 500, for example, 1200 messages would need (1200 + 499) /
  // 500 = 3 batches. Fewer changes than that also pass.
  const auto batches = static_cast<int>((kBurst + Client::kReceivedBatch - 1) / Client::kReceivedBatch);
  EXPECT_LE(doctor.delegate->count("unread") - unreadBefore, batches);
}

// A received stamp that no time text can show is read as the time the message came; one it can
// show is kept as the sender wrote it, a peer's clock ahead of ours included.
TEST(ReceivedStampTest, AStampNoTimeTextCanShowIsReadAsTheTimeReceived) {
  // The arrival time is passed in, so the result does not depend on any clock.
  constexpr std::int64_t kAt = 1741910400000;
  const struct {
    const char* what;
    std::int64_t stamp;
    std::int64_t read;
  } cases[] = {
      {"the largest 64-bit number", INT64_MAX, kAt},
      {"the smallest", INT64_MIN, kAt},
      {"9999", 253402300800000, kAt},
      {"2100", 4102444800000, kAt},
      {"0", 0, kAt},
      {"negative", -1, kAt},
      {"seconds, not milliseconds", 1741910400, kAt},
      {"the last moment of 2099", 4102444799999, 4102444799999},
      {"the first milliseconds the application reads as such", 140000000001, 140000000001},
      {"a moment ago", kAt - 5, kAt - 5},
      {"a peer's clock a day ahead", kAt + 86400000, kAt + 86400000},
  };
  // The cases sit on both sides of the upper limit: 4102444799999 is kept, and one millisecond
  // more is replaced by the arrival time. A stamp in seconds is far too small to pass as
  // milliseconds, so it is replaced too, while one a day ahead of the arrival time is kept.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MessageRecord wire;
    wire.messageId = "m";
    wire.from = "uid_3001";
    wire.to = "did_10086";
    wire.timestamp = c.stamp;
    wire.bodies = {MessageBody::makeText("hi")};
    EXPECT_EQ(MessageRecord::received(wire, kAt).timestamp, c.read);
  }
}

}  // namespace
}  // namespace im_test
