// What a process leaves under way when it ends: a send cut short is shown failed at the next
// start (never delivering for good), its resend reaches the peer once, a send still running in
// this process keeps its state, and a fetch under way is kept as one not begun.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ImFixture.h"
#include "base/DurableSteps.h"
#include "services/im/Store.h"

namespace im_test {
namespace {

constexpr const char* kDoctor = "did_10086";
constexpr const char* kPatient = "uid_3001";

class UnderWayTest : public ImTest {
 protected:
  void SetUp() override {
    ImTest::SetUp();
    for (const char* account : {kDoctor, kPatient}) ASSERT_FALSE(hub->createAccount(account, pw(account)));
  }
  ~UnderWayTest() override { base::durable::disarm(); }

  static std::string pw(const std::string& account) { return "pw-" + account; }

  // A message of each kind the chat sends, to the patient, each under an id of its own.
  static std::vector<MessagePtr> everyKind() {
    base::Value share = base::Value::object();
    share["newMsgType"] = "share";
    share["msgBody"] = {{"commentTxt", "请看"},
                        {"imageUrl", ""},
                        {"title", "家庭血压"},
                        {"shareUrl", "https://example.org/a"},
                        {"posts_id", ""}};
    const auto kind = [](const std::string& id, MessageBody body, base::Value ext = {}) {
      auto message = Message::create(kPatient, {std::move(body)}, std::move(ext));
      message->update([&](MessageRecord& r) { r.messageId = id; });
      return message;
    };
    return {kind("text", MessageBody::makeText("请把今天的血压也发给我")),
            kind("picture", MessageBody::makeImage(pictureFile("photo2.jpg", "\xFF\xD8picture"), {64, 48}, 0.6)),
            kind("voice", MessageBody::makeVoice(pictureFile("voice.amr", "#!AMR\n"), 3)),
            kind("location", MessageBody::makeLocation(31.2304, 121.4737, "示例市第一人民医院")),
            kind("share", MessageBody::makeText("您分享了一个链接"), share)};
  }

  // The doctor's message of that id as his chat loads it.
  static MessagePtr loaded(User& user, const std::string& id) {
    return user.client->conversationForChatter(kPatient, false)->loadMessage(id);
  }

  // From now on, counts how often each message reaches the patient, as the service's other side
  // hears it.
  void hearPatient() {
    heard = std::make_shared<std::map<std::string, int>>();
    hub->setMessageHandler(kPatient,
                           [counts = heard](const MessageRecord& message) { ++(*counts)[message.messageId]; });
  }
  std::shared_ptr<std::map<std::string, int>> heard;
};

// The process ends (SIGKILL) at its first write of the chat store after the sends began, the
// write that would have kept the first answer: every message of every kind stays delivering in
// the store, the picture and the voice without their files' addresses. The next start shows each
// failed, as a failed send shows (its resend control), and each resent reaches the patient once.
TEST_F(UnderWayTest, ASendTheProcesssEndCutShortIsShownFailedAtTheNextStartAndGoesOnceResent) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    User doctor = makeClient(kDoctor);
    doctor.client->asyncLogin(kDoctor, pw(kDoctor), nullptr);
    pump();
    if (!doctor.client->isLoggedIn()) ::_exit(2);
    for (const auto& message : everyKind()) doctor.client->asyncSendMessage(message, nullptr, nullptr);
    base::durable::arm({base::durable::Kind::Write, "Library/IM/did_10086/im.sqlite-wal", 1, 0});
    pump();
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;
  {
    // As the end left it: every one delivering, no file on the service.
    auto store = Store::open(kDoctor);
    ASSERT_TRUE(store);
    for (const char* id : {"text", "picture", "voice", "location", "share"}) {
      auto row = store->message(id);
      ASSERT_TRUE(row) << id;
      EXPECT_EQ(row->deliveryState, DeliveryState::Delivering) << id;
    }
    EXPECT_TRUE(store->message("picture")->bodies.at(0).remotePath.empty());
  }

  hearPatient();
  User patient = loggedIn(kPatient);
  User doctor = loggedIn(kDoctor);
  const struct {
    const char* id;
    BodyType type;
  } kinds[] = {{"text", BodyType::Text},
               {"picture", BodyType::Image},
               {"voice", BodyType::Voice},
               {"location", BodyType::Location},
               {"share", BodyType::Text}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.id);
    auto message = loaded(doctor, kind.id);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->deliveryState(), DeliveryState::Failed);
    EXPECT_FALSE(resend(doctor, message).has_value());
    EXPECT_EQ(loaded(doctor, kind.id)->deliveryState(), DeliveryState::Delivered);
  }
  pump();
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.id);
    EXPECT_EQ((*heard)[kind.id], 1);
    auto received = patient.client->conversationForChatter(kDoctor, false)->loadMessage(kind.id);
    ASSERT_TRUE(received);
    ASSERT_EQ(received->bodies().size(), 1u);
    EXPECT_EQ(received->bodies()[0].type, kind.type);
  }
  EXPECT_EQ(patient.delegate->received.size(), std::size(kinds));
  // The picture the patient has is the one the doctor chose.
  auto picture = patient.client->conversationForChatter(kDoctor, false)->loadMessage("picture");
  EXPECT_EQ(base::files::read(fetched(patient, picture, false)->bodies().at(0).localPath), "\xFF\xD8picture");
}

// The service took the text before the doctor's process ended, which heard no answer: the next
// start shows it failed, and its resend under its own id is taken once, whether the patient has
// it waiting at the service, holds it already, or is one the service acts for.
TEST_F(UnderWayTest, ASendAgainOfAMessageTheServiceTookIsTakenOnce) {
  enum class Patient { Offline, Online, ActedFor };
  const struct {
    const char* name;
    Patient patient;
  } cases[] = {{"offline: the service holds it", Patient::Offline},
               {"online: his client holds it", Patient::Online},
               {"acted for by the service", Patient::ActedFor}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = "m" + std::to_string(++n);
    std::optional<User> patient;
    if (c.patient == Patient::Online) patient = loggedIn(kPatient);
    if (c.patient == Patient::ActedFor) hearPatient();
    {
      User doctor = loggedIn(kDoctor);
      auto message = text(kPatient, "在吗");
      message->update([&](MessageRecord& r) { r.messageId = id; });
      doctor.client->asyncSendMessage(message, nullptr, nullptr);
      // The process ends before the service's answer: nothing of the client hears it.
    }
    pump();
    const auto sent = hub->messagesSent();

    User doctor = loggedIn(kDoctor);
    auto message = loaded(doctor, id);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->deliveryState(), DeliveryState::Failed);
    EXPECT_FALSE(resend(doctor, message).has_value());
    EXPECT_EQ(loaded(doctor, id)->deliveryState(), DeliveryState::Delivered);
    EXPECT_EQ(hub->messagesSent(), sent + 1) << "the resend went to the service";

    if (c.patient == Patient::Offline) patient = loggedIn(kPatient);
    pump();
    if (c.patient == Patient::ActedFor) {
      EXPECT_EQ((*heard)[id], 1);
      hub->setMessageHandler(kPatient, nullptr);
    } else {
      const auto messages = patient->client->conversationForChatter(kDoctor, false)
                                ->loadNumbersOfMessages(10, std::numeric_limits<std::int64_t>::max());
      const auto same = [&](const MessagePtr& m) { return m->messageId() == id; };
      EXPECT_EQ(std::count_if(messages.begin(), messages.end(), same), 1);
      EXPECT_EQ(static_cast<std::size_t>(patient->delegate->count("message")) + patient->delegate->offline.size(), 1u);
      ASSERT_FALSE(wait([&](Client::Done done) { patient->client->asyncLogoff(false, done); }));
    }
    ASSERT_FALSE(wait([&](Client::Done done) { doctor.client->asyncLogoff(false, done); }));
  }
}

// A send that still runs when the account's store opens again in the same process (a log-out
// and a log-in while a picture goes out) is no dead process's: its row stays delivering, nothing
// tells it failed, and it ends delivered.
TEST_F(UnderWayTest, ASendStillRunningWhenTheStoreOpensAgainKeepsItsState) {
  User patient = loggedIn(kPatient);
  User doctor = loggedIn(kDoctor);
  auto picture = Message::create(kPatient, {MessageBody::makeImage(pictureFile("p.jpg", "\xFF\xD8p"), {4, 3}, 0.6)});
  doctor.client->asyncSendMessage(picture, nullptr, nullptr);
  doctor.client->asyncLogoff(false, nullptr);
  bool loggedInAgain = false;
  doctor.client->asyncLogin(kDoctor, pw(kDoctor), [&](base::Value, std::optional<Error> error) {
    EXPECT_FALSE(error.has_value());
    loggedInAgain = true;
  });
  // Runs once the store is open again, before the service's answer to the send comes.
  std::optional<DeliveryState> reopened;
  base::RunLoop::main().post([&] { reopened = loaded(doctor, picture->messageId())->deliveryState(); });
  pump();
  ASSERT_TRUE(loggedInAgain);
  EXPECT_EQ(reopened, DeliveryState::Delivering);
  EXPECT_EQ(picture->deliveryState(), DeliveryState::Delivered);
  EXPECT_EQ(loaded(doctor, picture->messageId())->deliveryState(), DeliveryState::Delivered);
  ASSERT_EQ(doctor.delegate->deliveries.size(), 1u);
  EXPECT_FALSE(doctor.delegate->deliveries[0].second.has_value());
  EXPECT_EQ(patient.delegate->received.size(), 1u);
}

// The patient's client fetches a picture's thumbnail and the picture itself; the thumbnail is
// kept while the picture's fetch still runs, and then the process ends. The next start finds the
// picture not fetched, to be fetched again, never "fetching"; so does a row an earlier version
// kept fetching.
TEST_F(UnderWayTest, AFetchUnderWayIsKeptAsOneNotBegun) {
  User patient = loggedIn(kPatient);
  {
    User doctor = loggedIn(kDoctor);
    auto picture = Message::create(kPatient, {MessageBody::makeImage(pictureFile("p.jpg", "\xFF\xD8p"), {4, 3}, 0.6)});
    ASSERT_FALSE(send(doctor, picture).has_value());
  }
  ASSERT_EQ(patient.delegate->received.size(), 1u);
  auto received = patient.delegate->received[0];
  const std::string id = received->messageId();
  patient.client->asyncFetchMessageThumbnail(received, nullptr, [&](const MessagePtr&, std::optional<Error> error) {
    EXPECT_FALSE(error.has_value());
    // The process ends: the picture's fetch never answers.
    patient.client.reset();
  });
  patient.client->asyncFetchMessage(received, nullptr, nullptr);
  pump();
  ASSERT_FALSE(patient.client);

  auto store = Store::open(kPatient);
  ASSERT_TRUE(store);
  auto row = store->message(id);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->bodies.at(0).thumbnailStatus, DownloadStatus::Succeeded);
  EXPECT_EQ(row->bodies.at(0).attachmentStatus, DownloadStatus::Pending);

  // An earlier version's row that says fetching.
  {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open((Store::folderFor(kPatient) / "im.sqlite").c_str(), &connection), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(connection,
                           "UPDATE messages SET bodies = replace(bodies, '\"attachmentStatus\":3', "
                           "'\"attachmentStatus\":0')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(connection), 1);
    sqlite3_close(connection);
  }
  EXPECT_EQ(Store::open(kPatient)->message(id)->bodies.at(0).attachmentStatus, DownloadStatus::Pending);

  User again = loggedIn(kPatient);
  auto reloaded = again.client->conversationForChatter(kDoctor, false)->loadMessage(id);
  EXPECT_EQ(base::files::read(fetched(again, reloaded, false)->bodies().at(0).localPath), "\xFF\xD8p");
}

}  // namespace
}  // namespace im_test
