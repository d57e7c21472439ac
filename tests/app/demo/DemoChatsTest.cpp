/*
 * Exercises the conversations a demo doctor finds waiting, by running an IM client against an
 * in-process loopback hub and a demo server whose store lies in a sandbox home. DemoChats::install
 * puts the peers and their messages on the hub, and the log-in that follows hands them to the
 * client, so the tests install first and log in second. A store section remembers that the
 * delivery is over, which is what tells a later run from a first one. Later runs are played by
 * replacing the hub and the client while the home stays. The remaining tests read the prepared
 * messages directly through DemoChats::seeds, without a log-in.
 */
#include "demo/DemoChats.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessagingTexts.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "db/Database.h"
#include "db/HeldStore.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoHubKeeper.h"
#include "demo/DemoNews.h"
#include "demo/DemoStore.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"
#include "services/im/Store.h"
#include "services/im/Transport.h"
#include "services/im/TransportListener.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace {

using demo_test::kRoot;

using demo_test::kNow;

// The initialisers read members declared above them: file needs sandbox, client needs hub, and
// accounts needs both store and hub. Keep the declaration order when adding members.
struct DemoChatsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::AppHarness harness;
  std::filesystem::path file = sandbox.home() / DemoStore::kFileName;
  std::filesystem::path folder = base::Bundle::main().resourcePath() / "demo";
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client = services::im::Client::create(hub->connect());
  std::shared_ptr<DemoStore> store = std::make_shared<DemoStore>(file, kRoot);
  std::shared_ptr<DemoAccounts> accounts = DemoAccounts::create(store, "", base::Value::object(), hub);

  // registerSDK returns an error when it fails and nothing when it succeeds. EXPECT is used
  // because the ASSERT macros return from the enclosing function with a value, which a constructor
  // does not allow.
  DemoChatsTest() { EXPECT_FALSE(client->registerSDK("clinic#doctors", "apns").has_value()); }

  // The demo doctor's client logs in, as the application does after the API's log-in.
  void logIn() {
    bool done = false;
    client->asyncLogin("did_10086", "demo-im-10086", [&](base::Value, std::optional<services::im::Error> error) {
      EXPECT_FALSE(error.has_value()) << (error ? error->description : "");
      done = true;
    });
    // A failed ASSERT here leaves logIn alone; the calling test carries on and fails at its own
    // checks.
    ASSERT_TRUE(harness.runUntil([&] { return done; }));
    // The log-in's callback may come before the main loop has run what else is queued, so the loop
    // is drained before a test counts messages.
    base::RunLoop::main().runPending();
  }

  // The next run of the application on the home, the process having ended: a hub, a client and
  // a demo server of their own.
  void startAgain() {
    // The old client goes before the hub it is connected to, and both go before their successors
    // are made. Nothing held in memory by either may reach the next run; what carries over has to
    // come from the home.
    client.reset();
    hub.reset();
    hub = services::im::LoopbackHub::create();
    client = services::im::Client::create(hub->connect());
    EXPECT_FALSE(client->registerSDK("clinic#doctors", "apns").has_value());
    // A new DemoStore over the same file, so the next run knows of the earlier one just what was
    // written to disk. The accounts are rebuilt after it because they take the store and the new
    // hub.
    store = std::make_shared<DemoStore>(file, kRoot);
    accounts = DemoAccounts::create(store, "", base::Value::object(), hub);
  }

  // The conversation must already exist, since the pointer is used unchecked. Call it after a
  // log-in that delivered something from this peer.
  std::size_t unread(const std::string& peer) {
    return client->conversationForChatter(peer, false)->unreadMessagesCount();
  }
};

TEST_F(DemoChatsTest, ThePeersWriteBeforeTheDoctorLogsInAndTheOlderMessagesCountAsRead) {
  auto chats = DemoChats::install(hub, client, store, *accounts, folder, kRoot);
  ASSERT_TRUE(chats);
  // The doctor's own account, did_10086, must be on the hub before the log-in too, or the messages
  // would have no one to wait for.
  for (const char* peer : {"uid_3001", "did_10087", "qid_501", "did_10086"}) EXPECT_TRUE(hub->hasAccount(peer)) << peer;
  logIn();
  // The patient's history has seven messages, as the voice and picture test lists them, so two
  // unread means five count as read. For did_10087 it is one of three.
  EXPECT_EQ(unread("uid_3001"), 2u);
  EXPECT_EQ(unread("did_10087"), 1u);
  EXPECT_EQ(unread("qid_501"), 1u);
  auto latest = client->conversationForChatter("uid_3001", false)->latestMessage();
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->bodies().at(0).text, "这是我昨天的血压记录");
  EXPECT_EQ(base::stringMember(latest->ext(), "fromRealName"), "张三");
  EXPECT_EQ(base::stringMember(latest->ext(), "toRealName"), "王示例");
  auto share = client->conversationForChatter("did_10087", false)->latestMessage();
  EXPECT_EQ(base::stringMember(share->ext(), "newMsgType"), "share");
  // An empty posts_id marks a shared plain page rather than a news article; the page is the later
  // of the colleague's two shares.
  EXPECT_EQ(base::stringMember(share->ext()["msgBody"], "posts_id"), "");
  // The flag is set once the client has taken the messages. The test with the held lock shows it
  // staying false when they could not be stored.
  EXPECT_TRUE(base::boolValue(base::member(store->section(DemoChats::kStoreSection), "delivered")));
}

TEST_F(DemoChatsTest, ALaterRunLeavesNothingMore) {
  auto chats = DemoChats::install(hub, client, store, *accounts, folder, kRoot);
  logIn();
  // The doctor reads and deletes a conversation; the next run must not bring it back.
  client->conversationForChatter("uid_3001", false)->markAllMessagesAsRead(true);
  ASSERT_TRUE(client->removeConversationByChatter("qid_501", true, true));
  auto nextHub = services::im::LoopbackHub::create();
  // Read afresh from the file, so the null result below rests on the delivered flag having reached
  // the disk, not on the first store's memory.
  auto nextStore = std::make_shared<DemoStore>(file, kRoot);
  EXPECT_EQ(DemoChats::install(nextHub, client, nextStore, *accounts, folder, kRoot), nullptr);
  EXPECT_TRUE(nextHub->hasAccount("uid_3001")) << "the peers are there to answer";
  // When nothing is left to deliver, install opens the peers' accounts but not the doctor's. Tests
  // that log in on such a run therefore call openImAccount themselves first.
  EXPECT_FALSE(nextHub->hasAccount("did_10086")) << "nothing waits for the doctor";
}

// The doctor's first log-in finds another program holding the store's write lock: the messages
// that waited, and 张三's new one, are shown but not stored, and not acknowledged. The process
// ends with the lock held (nothing of it runs: a kill); the next run's hub, on the same home,
// delivers them all again, and they are stored once the lock is gone.
TEST_F(DemoChatsTest, WhatTheDoctorCouldNotStoreComesAgainAtTheNextRun) {
  // Opening the store and dropping it at once puts the doctor's database in place, so that there
  // is a file for HeldStore to lock below.
  services::im::Store::open("did_10086").reset();
  // Declared outside the block because the counts shown in the first run are compared with the
  // stored rows of the second.
  std::map<std::string, std::size_t> shown;
  {
    db::HeldStore held(services::im::Store::folderFor("did_10086") / "im.sqlite");
    ASSERT_TRUE(held.held()) << held.error();
    auto chats = DemoChats::install(hub, client, store, *accounts, folder, kRoot);
    ASSERT_TRUE(chats);
    logIn();
    ASSERT_FALSE(DemoChats::patientWrites(*hub, "医生，我按时吃药了").has_value());
    base::RunLoop::main().runPending();
    for (const char* peer : {"uid_3001", "did_10087", "qid_501"})
      shown[peer] = client->conversationForChatter(peer, false)->loadNumbersOfMessages(100, INT64_MAX).size();
    // Eight for the patient is the seven prepared messages plus the one patientWrites has just
    // sent.
    EXPECT_EQ(shown, (std::map<std::string, std::size_t>{{"did_10087", 3}, {"qid_501", 1}, {"uid_3001", 8}}));
    EXPECT_FALSE(base::boolValue(base::member(store->section(DemoChats::kStoreSection), "delivered")));
    // Client and hub are dropped inside the block, while held still has the lock, so that their
    // destruction cannot store the messages after all. Moving these lines past the brace would
    // defeat the test.
    client.reset();
    hub.reset();
  }
  startAgain();
  auto chats = DemoChats::install(hub, client, store, *accounts, folder, kRoot);
  // A non-null result means there is still something to deliver; after a completed delivery
  // install returns null.
  EXPECT_TRUE(chats) << "the messages still wait";
  logIn();
  // The rows are counted in the database itself, because the first run has shown that a client can
  // list messages it never stored.
  auto database = db::Database::openAtPath(services::im::Store::folderFor("did_10086") / "im.sqlite");
  ASSERT_TRUE(database);
  for (const auto& [peer, count] : shown) {
    auto rows = database->query("SELECT count(*) AS n FROM messages WHERE chatter = ?", peer);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(static_cast<std::size_t>(rows.integer("n")), count) << peer;
  }
  // The two prepared unread messages and the new one. The redelivery neither doubles them nor
  // marks them read.
  EXPECT_EQ(unread("uid_3001"), 3u);
  EXPECT_EQ(unread("did_10087"), 1u);
  EXPECT_EQ(unread("qid_501"), 1u);
  EXPECT_TRUE(base::boolValue(base::member(store->section(DemoChats::kStoreSection), "delivered")));
}

// The doctor writes to a colleague while the demo hub's disk takes no file (a file stands where
// `demo-im/` should be): the hub refuses what it cannot keep, so the message is shown failed,
// never sent; the colleague has nothing, and the next run's chat still holds the doctor's text,
// failed, to be sent again, which reaches the colleague once the disk takes files.
TEST_F(DemoChatsTest, ADoctorsMessageTheHubCannotKeepIsShownFailedAndStaysHisToSendAgain) {
  constexpr const char* kColleague = "did_10088";
  constexpr const char* kText = "明天的会诊改到下午";
  const std::filesystem::path demoIm = sandbox.home() / DemoHubKeeper::kFolder;
  ASSERT_TRUE(DemoChats::install(hub, client, store, *accounts, folder, kRoot));
  logIn();
  // Done after the log-in, so the prepared messages are delivered with the disk still working. The
  // folder has to go before a plain file can take its name, and that file then keeps the hub from
  // making the folder again.
  std::filesystem::remove_all(demoIm);
  ASSERT_TRUE(base::files::writeAtomically(demoIm, "in the way"));
  const auto send = [&](const std::function<void(services::im::Client::MessageDone)>& call) {
    // The outer optional tells whether the callback has come, the inner one whether it brought an
    // error. Thus an empty outer value means still waiting, and a filled one holding nothing means
    // success.
    std::optional<std::optional<services::im::Error>> outcome;
    call([&](const auto&, std::optional<services::im::Error> error) { outcome = std::move(error); });
    EXPECT_TRUE(harness.runUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(std::nullopt);
  };
  auto message = services::im::Message::create(kColleague, {services::im::MessageBody::makeText(kText)},
                                               base::Value::object(), false);
  EXPECT_TRUE(send([&](auto done) { client->asyncSendMessage(message, nullptr, done); }).has_value()) << "shown sent";
  EXPECT_EQ(message->deliveryState(), services::im::DeliveryState::Failed);
  // What the colleague's account holds, as a line of its own to the hub hears it.
  struct Heard : services::im::TransportListener {
    // Listens on the bare transport, without a client or a store, so what it collects is what the
    // hub itself hands to the colleague.
    std::vector<std::string> texts;
    void transportDidReceive(const services::im::ServerEvent& event) override {
      if (event.kind == services::im::ServerEvent::Kind::Message) texts.push_back(event.message.bodies.at(0).text);
    }
  };
  // Takes the hub as a parameter because the test asks both the first run's hub and the next
  // one's. Line and listener are local to the call, so every call starts from an empty list.
  const auto heardBy = [&](services::im::LoopbackHub& at) {
    auto line = at.connect();
    auto heard = std::make_shared<Heard>();
    line->setListener(heard);
    bool done = false;
    line->login("clinic#doctors", kColleague, "demo-im-10088", "", [&](std::optional<services::im::Error> error) {
      EXPECT_FALSE(error.has_value());
      done = true;
    });
    EXPECT_TRUE(harness.runUntil([&] { return done; }));
    base::RunLoop::main().runPending();
    return heard->texts;
  };
  EXPECT_TRUE(heardBy(*hub).empty()) << "delivered though shown failed";

  // The next run: the doctor's text is still his.
  startAgain();
  // This run may have nothing left to deliver, in which case install does not open the doctor's
  // account, and the log-in needs it.
  accounts->openImAccount(DemoChats::kDoctorPid);
  DemoChats::install(hub, client, store, *accounts, folder, kRoot);
  logIn();
  auto kept = client->conversationForChatter(kColleague, false)->latestMessage();
  ASSERT_TRUE(kept) << "the doctor's text is gone";
  EXPECT_EQ(kept->bodies().at(0).text, kText);
  EXPECT_EQ(kept->deliveryState(), services::im::DeliveryState::Failed);
  EXPECT_TRUE(heardBy(*hub).empty());

  // With the file gone the hub can make its folder again, so the same message object, sent once
  // more, goes from Failed to Delivered.
  ASSERT_TRUE(base::files::remove(demoIm));
  EXPECT_FALSE(send([&](auto done) { client->asyncResendMessage(kept, nullptr, done); }).has_value());
  EXPECT_EQ(kept->deliveryState(), services::im::DeliveryState::Delivered);
  // Exactly one copy: the refused first attempt left nothing behind on the hub that could arrive
  // as well.
  EXPECT_EQ(heardBy(*hub), (std::vector<std::string>{kText}));
}

TEST_F(DemoChatsTest, TheMessagesHaveFixedIdsAndTimesBackFromTheStart) {
  const auto seeds = DemoChats::seeds(kNow, folder, kRoot);
  std::vector<std::string> ids;
  for (const auto& seed : seeds) ids.push_back(seed.message.messageId);
  std::vector<std::string> again;
  // A start 86400 seconds, one day, later must give the same ids in the same order, so they cannot
  // be derived from the clock.
  for (const auto& seed : DemoChats::seeds(kNow + 86400, folder, kRoot))
    again.push_back(seed.message.messageId);
  EXPECT_EQ(ids, again);
  for (const auto& seed : seeds) {
    // Message timestamps are in milliseconds while kNow is in seconds, hence the factor of 1000.
    EXPECT_LT(seed.message.timestamp, static_cast<std::int64_t>(kNow * 1000)) << seed.message.messageId;
    for (const char* key : {"fromRealName", "fromAvatar", "toRealName", "toAvatar"})
      EXPECT_TRUE(seed.message.ext.contains(key)) << seed.message.messageId << " " << key;
  }
}

// What 李医生 shared reads as the application writes a share to a colleague: the link text, the
// names, "newMsgType" and the card, key for key; the first a news article of the demo's list,
// which the card opens, the second a plain page.
TEST_F(DemoChatsTest, TheColleagueSharedANewsArticleAndAPageAsTheApplicationWritesThem) {
  const DemoNews news{folder, kRoot};
  // The first article of the list's first page, asked for through the news reply itself, so the
  // card is compared with what the demo serves and not with a copy of its texts.
  const base::Value article = news.listReply({{"c", "article"}, {"a", "list"}, {"page", "1"}, {"pagesize", "20"},
                                              {"id", "0"}, {"type", "2"}, {"sign", "x"}, {"userid", "0"}})["list"][0];
  std::vector<MessageExtension::SharePayload> shared;
  for (const auto& seed : DemoChats::seeds(kNow, folder, kRoot)) {
    const base::Value& ext = seed.message.ext;
    if (!MessageExtension::isShare(ext)) continue;
    SCOPED_TRACE(seed.message.messageId);
    EXPECT_EQ(seed.message.from, "did_10087");
    ASSERT_EQ(seed.message.bodies.size(), 1u);
    EXPECT_EQ(seed.message.bodies[0].text, MessagingTexts::Share::kLinkText);
    const MessageExtension::Names names{MessageExtension::text(ext, MessageExtension::kFromRealName),
                                        MessageExtension::text(ext, MessageExtension::kFromAvatar),
                                        MessageExtension::text(ext, MessageExtension::kToRealName),
                                        MessageExtension::text(ext, MessageExtension::kToAvatar)};
    shared.push_back(MessageExtension::sharePayload(ext));
    // The names and the payload are read out of the extension and a share is built again from
    // them. Comparing the dumps catches a key that is missing, misspelt or extra, which checks on
    // single fields would miss.
    EXPECT_EQ(ext.dump(), MessageExtension::makeShare(names, shared.back()).dump());
  }
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[0].posts_id, base::stringValue(article["id"]));
  EXPECT_EQ(shared[0].title, base::stringValue(article["title"]));
  EXPECT_EQ(shared[0].shareUrl, base::stringValue(article["url"]));
  EXPECT_EQ(shared[0].imageUrl, base::stringValue(article["image"]));
  EXPECT_EQ(shared[1].posts_id, "");
  EXPECT_EQ(shared[1].shareUrl, demo_test::at("pages/hypertension.html"));
}

// The demo's patient and every doctor's assistant (我的助理 of the name cards) answer the
// doctor's texts, a second later, on later runs too; a picture gets no answer.
struct DemoPatientTest : DemoChatsTest {
  // Lets the test cross the one-second delay with harness.advance instead of waiting for it.
  testing_support::ManualClockScope clock{kNow};

  // One line per message, as sender, colon and text; a body that is not text reads "[picture]". A
  // peer without a conversation gives an empty list, as the assistant may before the first text.
  std::vector<std::string> texts(const std::string& peer) {
    std::vector<std::string> out;
    auto conversation = client->conversationForChatter(peer, false);
    if (!conversation) return out;
    for (const auto& message : conversation->loadNumbersOfMessages(100, INT64_MAX))
      out.push_back(message->from() + ":" +
                    (message->bodies().at(0).type == services::im::BodyType::Text ? message->bodies().at(0).text : "[picture]"));
    return out;
  }
  // No completion is passed, so a failed send goes unnoticed here; the loop over the delivery
  // states at the end of the test catches it.
  void send(const std::string& peer, services::im::MessageBody body) {
    client->asyncSendMessage(services::im::Message::create(peer, {std::move(body)}, base::Value::object(), false),
                             nullptr, nullptr);
    base::RunLoop::main().runPending();
  }
};

TEST_F(DemoPatientTest, ThePatientAndTheAssistantAnswerEachTextASecondLater) {
  const struct {
    const char* peer;
    const char* answer;
  } peers[] = {{"uid_3001", "好的，谢谢医生！"},
               {"doctor_assistant", "您好，我是您的助理。您的留言已收到，工作人员会尽快回复您。"}};
  // Lives outside the loop so that the first run's object is not destroyed between the runs. The
  // later run gets null from install and the answers must come all the same, so they cannot depend
  // on holding a DemoChats of that run.
  std::shared_ptr<DemoChats> chats;
  for (bool laterRun : {false, true}) {
    SCOPED_TRACE(laterRun ? "later run" : "first run");
    if (laterRun) {
      hub = services::im::LoopbackHub::create();
      client = services::im::Client::create(hub->connect());
      ASSERT_FALSE(client->registerSDK("clinic#doctors", "apns").has_value());
      accounts = DemoAccounts::create(store, "", base::Value::object(), hub);
      accounts->openImAccount(DemoChats::kDoctorPid);
      EXPECT_EQ(DemoChats::install(hub, client, store, *accounts, folder, kRoot), nullptr);
    } else {
      chats = DemoChats::install(hub, client, store, *accounts, folder, kRoot);
      ASSERT_TRUE(chats);
    }
    logIn();
    for (const auto& peer : peers) {
      SCOPED_TRACE(peer.peer);
      const auto before = texts(peer.peer);
      send(peer.peer, services::im::MessageBody::makeText("请把今天的血压也发给我"));
      send(peer.peer,
           services::im::MessageBody::makeImage((folder / "photos" / "photo2.jpg").string(), {320, 240}, 0.6, "p.jpg"));
      // 0.9 and then 0.2 seconds put the checks on either side of the one-second delay: at 0.9
      // there are just the doctor's two messages, at 1.1 the answer may be there.
      harness.advance(0.9);
      base::RunLoop::main().runPending();
      EXPECT_EQ(texts(peer.peer).size(), before.size() + 2) << "not yet";
      harness.advance(0.2);
      // Three more than before, not four: the text and the picture from the doctor, and a single
      // answer, to the text.
      ASSERT_TRUE(harness.runUntil([&] { return texts(peer.peer).size() == before.size() + 3; }));
      auto after = texts(peer.peer);
      EXPECT_EQ(std::vector<std::string>(after.end() - 3, after.end()),
                (std::vector<std::string>{"did_10086:请把今天的血压也发给我", "did_10086:[picture]",
                                          std::string(peer.peer) + ":" + peer.answer}));
      for (const auto& message : client->conversationForChatter(peer.peer, false)->loadNumbersOfMessages(100, INT64_MAX))
        EXPECT_NE(message->deliveryState(), services::im::DeliveryState::Failed) << "sent, never failed";
    }
  }
}

TEST_F(DemoChatsTest, ThePatientsHistoryHoldsAVoiceALocationAndTwoPictures) {
  const auto seeds = DemoChats::seeds(kNow, folder, kRoot);
  std::vector<std::string> kinds;
  for (const auto& seed : seeds) {
    if (seed.message.from != "uid_3001") continue;
    const auto& body = seed.message.bodies.at(0);
    switch (body.type) {
      case services::im::BodyType::Voice:
        EXPECT_EQ(body.duration, 3);
        EXPECT_TRUE(std::filesystem::exists(body.localPath)) << body.localPath;
        // An AMR file begins with these six bytes. An unreadable file becomes an empty string, so
        // it fails the comparison instead of throwing.
        EXPECT_EQ(base::files::read(body.localPath).value_or("").substr(0, 6), "#!AMR\n");
        kinds.push_back("voice");
        break;
      case services::im::BodyType::Location:
        kinds.push_back("location " + body.address);
        break;
      case services::im::BodyType::Image:
        EXPECT_TRUE(std::filesystem::exists(body.localPath)) << body.localPath;
        kinds.push_back("picture");
        break;
      default: kinds.push_back("text");
    }
  }
  // The order matters as well as the kinds, since the list follows the order in which seeds
  // returns the messages.
  EXPECT_EQ(kinds, (std::vector<std::string>{"text", "voice", "text", "location 示例市第一人民医院", "picture", "picture",
                                             "text"}));
  for (const auto& seed : seeds)
    if (seed.message.from == "did_10087" && seed.message.ext.contains("msgBody") &&
        base::stringMember(seed.message.ext["msgBody"], "posts_id").empty()) {
      EXPECT_EQ(base::stringMember(seed.message.ext["msgBody"], "shareUrl"),
                std::string(kRoot) + "pages/hypertension.html");
    }
  // The shared address is the demo root followed by this path, so the bundle must hold the page
  // for the card to have something to open.
  EXPECT_TRUE(std::filesystem::exists(folder / "pages" / "hypertension.html"));
}

}  // namespace
