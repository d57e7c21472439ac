#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ImFixture.h"
#include "db/Database.h"
#include "db/HeldStore.h"
#include "services/im/LoopbackConnection.h"
#include "services/im/Store.h"
#include "services/im/TransportListener.h"
#include "support/FailingStorage.h"

namespace im_test {
namespace {

namespace fs = std::filesystem;
using testing_support::FailingStorage;

// What a connection of its own hears from the hub, as a client's transport would: the texts
// of the messages (with their ids) and the frame of those that waited.
struct Listener : TransportListener {
  std::vector<std::string> heard;
  std::map<std::string, std::string> ids;  // by text
  void transportDidReceive(const ServerEvent& event) override {
    if (event.kind == ServerEvent::Kind::Message) {
      heard.push_back(event.message.bodies.at(0).text);
      ids[heard.back()] = event.message.messageId;
    } else if (event.kind == ServerEvent::Kind::OfflineMessagesBegin) {
      heard.push_back("(begin)");
    } else if (event.kind == ServerEvent::Kind::OfflineMessagesEnd) {
      heard.push_back("(end)");
    }
  }
};

class AcknowledgementTest : public ImTest {
 protected:
  // What the hub's keeper holds, by account: the texts not acknowledged, in the order they came.
  std::map<std::string, std::vector<std::string>> kept;
  std::map<std::string, std::string> textOf;  // by message id
  // Whether the keeper's disk takes what it is given now.
  bool keeping = true;

  void SetUp() override {
    ImTest::SetUp();
    hub->setKeeper({[this](const std::string& username, const MessageRecord& message) {
                      if (!keeping) return false;
                      textOf[message.messageId] = message.bodies.at(0).text;
                      kept[username].push_back(textOf[message.messageId]);
                      return true;
                    },
                    [this](const std::string& username, const std::vector<std::string>& ids) {
                      for (const auto& id : ids) std::erase(kept[username], textOf.at(id));
                    }});
  }

  // The accounts did_1 and did_2, and a line of did_1's own to the hub, as a client's transport.
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::shared_ptr<Transport> connection;
  void openTwoAccounts() {
    ASSERT_FALSE(hub->createAccount("did_1", "pw-did_1").has_value());
    ASSERT_FALSE(hub->createAccount("did_2", "pw-did_2").has_value());
    connection = hub->connect();
    connection->setListener(listener);
  }
  void logIn() {
    ASSERT_FALSE(wait([&](auto done) { connection->login(kAppKey, "did_1", "pw-did_1", "", done); }).has_value());
  }
  void logOff() { ASSERT_FALSE(wait([&](auto done) { connection->logoff(false, done); }).has_value()); }

  // A message from `from` to `to`, as an account no client drives sends it.
  void deliver(const std::string& from, const std::string& to, const std::string& body) {
    clock.advance(1);
    MessageRecord message;
    message.from = from;
    message.to = to;
    message.timestamp = static_cast<std::int64_t>(clock.clock().wallNow() * 1000);
    message.bodies = {MessageBody::makeText(body)};
    ASSERT_FALSE(hub->deliverMessage(message).has_value());
  }

  // The texts of a conversation as the account's store holds them, oldest first, read by a
  // connection of its own.
  static std::vector<std::string> storedTexts(const std::string& user, const std::string& chatter) {
    std::vector<std::string> out;
    auto database = db::Database::openAtPath(Store::folderFor(user) / "im.sqlite");
    if (!database) return {"(the store does not open)"};
    auto rows = database->query("SELECT bodies FROM messages WHERE chatter = ? ORDER BY timestamp, rowid", chatter);
    while (rows.next()) out.push_back(MessageRecord::bodiesFromJson(rows.text("bodies")).at(0).text);
    return out;
  }

  static std::vector<std::string> shownTexts(Client& client, const std::string& chatter) {
    std::vector<std::string> out;
    auto conversation = client.conversationForChatter(chatter, false);
    for (const auto& message : conversation->loadNumbersOfMessages(2000, std::numeric_limits<std::int64_t>::max()))
      out.push_back(message->bodies().at(0).text);
    return out;
  }
};

std::vector<std::string> numbered(const std::string& prefix, int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// The hub keeps every message until its receiver acknowledges it: one handed to a session and
// not acknowledged goes out again at the account's next log-in, in the order it came, framed as
// the messages that waited; its keeper hears each change.
TEST_F(AcknowledgementTest, TheHubDeliversWhatIsNotAcknowledgedAgainInOrderAtTheNextLogIn) {
  openTwoAccounts();
  auto logIn = [&] {
    listener->heard.clear();
    this->logIn();
  };
  auto acknowledge = [&](const std::vector<std::string>& texts) {
    std::vector<std::string> ids;
    for (const auto& text : texts) ids.push_back(listener->ids.at(text));
    ASSERT_FALSE(wait([&](auto done) { connection->acknowledge(ids, done); }).has_value());
  };

  logIn();
  for (const char* text : {"一", "二", "三", "四"}) deliver("did_2", "did_1", text);
  pump();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"一", "二", "三", "四"}));
  EXPECT_EQ(kept["did_1"], (std::vector<std::string>{"一", "二", "三", "四"})) << "handed out is not acknowledged";
  acknowledge({"二", "四"});
  EXPECT_EQ(kept["did_1"], (std::vector<std::string>{"一", "三"}));

  logOff();
  deliver("did_2", "did_1", "五");
  logIn();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"(begin)", "一", "三", "五", "(end)"}));
  acknowledge({"一", "三", "五"});
  EXPECT_TRUE(kept["did_1"].empty());
  logOff();
  logIn();
  EXPECT_TRUE(listener->heard.empty()) << "what was acknowledged never comes again";
  EXPECT_EQ(wait([&](auto done) { hub->connect()->acknowledge({"x"}, done); }).value_or(Error{}).code,
            Error::Code::NotLoggedIn)
      << "only a session acknowledges";
}

// A hub stores, then forwards: a message its keeper cannot keep now (a full disk) goes to no
// client, nor does any that comes after it for the account; they go out kept, in their order,
// at the first try that keeps them: a retry a few seconds later, the account's next message,
// or its next log-in.
TEST_F(AcknowledgementTest, AMessageTheHubCannotKeepIsNotDeliveredUntilItIsKept) {
  openTwoAccounts();
  auto acknowledgeAll = [&] {
    std::vector<std::string> ids;
    for (const auto& [text, id] : listener->ids) ids.push_back(id);
    ASSERT_FALSE(wait([&](auto done) { connection->acknowledge(ids, done); }).has_value());
    listener->ids.clear();
  };
  struct Case {
    const char* resumed;
    std::function<void()> resume;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"by a retry", [&] { clock.advance(LoopbackHub::kRetryKeepingSeconds); }, {"一", "二"}},
      {"by the next message", [&] { deliver("did_2", "did_1", "三"); }, {"一", "二", "三"}},
      {"at the next log-in",
       [&] {
         logOff();
         logIn();
       },
       {"(begin)", "一", "二", "(end)"}},
  };
  logIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resumed);
    listener->heard.clear();
    keeping = false;
    deliver("did_2", "did_1", "一");
    deliver("did_2", "did_1", "二");
    pump();
    EXPECT_TRUE(listener->heard.empty()) << "delivered before it was kept: " << listener->heard.front();
    EXPECT_TRUE(kept["did_1"].empty());
    keeping = true;
    c.resume();
    pump();
    EXPECT_EQ(listener->heard, c.heard);
    EXPECT_EQ(kept["did_1"], std::vector<std::string>(c.heard.begin() + (c.heard.front() == "(begin)"),
                                                      c.heard.end() - (c.heard.back() == "(end)")));
    acknowledgeAll();
    EXPECT_TRUE(kept["did_1"].empty());
  }
}

// A message a client sends the hub cannot keep is refused to it, to a user or to a group, alone
// or behind a message the hub holds back for the same receiver: nobody has it, so the client
// that keeps it as failed loses nothing, and what the hub held back still goes out once kept.
// Sent again once the hub keeps, it is delivered.
TEST_F(AcknowledgementTest, AMessageAClientSendsIsRefusedUnlessTheHubKeepsIt) {
  openTwoAccounts();
  ASSERT_FALSE(hub->createAccount("did_3", "pw-did_3").has_value());
  const auto group = hub->createGroup("会诊", "did_1", {"did_2", "did_3"}, false);
  ASSERT_TRUE(group.has_value());
  logIn();
  auto receiver = hub->connect();
  auto heard = std::make_shared<Listener>();
  receiver->setListener(heard);
  ASSERT_FALSE(wait([&](auto done) { receiver->login(kAppKey, "did_2", "pw-did_2", "", done); }).has_value());
  struct Case {
    const char* name;
    std::string to;
    bool isGroup;
    bool behindHeldBack;
  };
  const Case cases[] = {
      {"to a user", "did_2", false, false},
      {"to a group", *group, true, false},
      {"to a user, behind a message held back for him", "did_2", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    heard->heard.clear();
    MessageRecord message;
    message.messageId = std::string("sent-") + c.name;
    message.to = c.to;
    message.isGroup = c.isGroup;
    message.bodies = {MessageBody::makeText("请按时复查")};
    keeping = false;
    if (c.behindHeldBack) deliver("did_3", "did_2", "先到的");
    const auto refused = wait([&](auto done) { connection->send(message, done); });
    ASSERT_TRUE(refused.has_value()) << "taken though not kept";
    EXPECT_EQ(refused->code, Error::Code::ServiceUnavailable);
    pump();
    EXPECT_TRUE(heard->heard.empty()) << "delivered though refused: " << heard->heard.front();
    keeping = true;
    clock.advance(LoopbackHub::kRetryKeepingSeconds);
    pump();
    const std::vector<std::string> heldBack =
        c.behindHeldBack ? std::vector<std::string>{"先到的"} : std::vector<std::string>{};
    EXPECT_EQ(heard->heard, heldBack) << "the refused message never comes";
    EXPECT_EQ(kept["did_2"], heldBack);
    ASSERT_FALSE(wait([&](auto done) { connection->send(message, done); }).has_value());
    pump();
    std::vector<std::string> all = heldBack;
    all.push_back("请按时复查");
    EXPECT_EQ(heard->heard, all);
    EXPECT_EQ(kept["did_2"], all);
    std::vector<std::string> ids;
    for (const auto& [text, id] : heard->ids) ids.push_back(id);
    ASSERT_FALSE(wait([&](auto done) { receiver->acknowledge(ids, done); }).has_value());
    heard->ids.clear();
  }
}

// A message the client's store cannot take is shown from memory and not acknowledged: when the
// process ends (a quit, or a kill that runs nothing) before the store works again, the service
// delivers it again at the next start's log-in, in its order, and it is stored and acknowledged
// then. So it goes for messages that come while the doctor chats and for those that waited for
// a log-in, a few or a burst.
TEST_F(AcknowledgementTest, AReceivedMessageIsAcknowledgedOnlyOnceStoredAndSurvivesTheProcessEnd) {
  enum class Trouble { LockedExclusively, WriteLockHeld, StorageFull };
  enum class End { Quit, Kill };
  struct Case {
    const char* name;
    const char* user;
    Trouble trouble;
    bool atLogIn;  // the messages waited for the log-in, else they come during the session
    int perPeer;
    End end;
  };
  const Case cases[] = {
      {"two answers while another program holds the store, then quit", "did_11", Trouble::LockedExclusively, false, 2,
       End::Quit},
      {"an answer while the storage is full, then quit", "did_12", Trouble::StorageFull, false, 1, End::Quit},
      {"a log-in's messages of three conversations while another program holds the store, then kill", "did_13",
       Trouble::LockedExclusively, true, 4, End::Kill},
      {"a burst at the log-in while another program holds the write lock, then kill", "did_14",
       Trouble::WriteLockHeld, true, 400, End::Kill},
  };
  const std::vector<std::string> peers{"did_2", "did_3", "did_4"};
  for (const auto& peer : peers) ASSERT_FALSE(hub->createAccount(peer, "pw-" + peer).has_value());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string user = c.user;
    std::map<std::string, std::vector<std::string>> sent;
    const auto receive = [&] {
      for (const auto& peer : (c.atLogIn ? peers : std::vector<std::string>{"did_2"}))
        for (const auto& text : numbered(peer + "-", c.perPeer)) {
          deliver(peer, user, text);
          sent[peer].push_back(text);
        }
    };
    {
      User doctor = loggedIn(user);
      ASSERT_FALSE(wait([&](auto done) { doctor.client->asyncLogoff(false, done); }).has_value());
      const auto store = Store::folderFor(user) / "im.sqlite";
      std::unique_ptr<db::HeldStore> held;
      sqlite3* exclusive = nullptr;
      std::unique_ptr<FailingStorage> storage;
      switch (c.trouble) {
        case Trouble::LockedExclusively:
          ASSERT_EQ(sqlite3_open(store.c_str(), &exclusive), SQLITE_OK);
          ASSERT_EQ(sqlite3_exec(exclusive, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                                 nullptr),
                    SQLITE_OK);
          break;
        case Trouble::WriteLockHeld:
          held = std::make_unique<db::HeldStore>(store);
          ASSERT_TRUE(held->held()) << held->error();
          break;
        case Trouble::StorageFull:
          storage = std::make_unique<FailingStorage>();
          break;
      }
      if (c.atLogIn) receive();
      ASSERT_FALSE(login(doctor, "pw-" + user).has_value());
      pump();
      if (storage) storage->set(FailingStorage::Fault::Full);
      if (!c.atLogIn) receive();
      pump();
      std::size_t count = 0;
      for (const auto& [peer, texts] : sent) {
        EXPECT_EQ(shownTexts(*doctor.client, peer), texts) << "shown from memory meanwhile";
        count += texts.size();
      }
      EXPECT_EQ(kept[user].size(), count) << "none is acknowledged";
      if (c.end == End::Quit) doctor.client->applicationWillTerminate();
      // The process ends with the trouble holding: what it kept in memory is gone.
      doctor = User{};
      held.reset();
      sqlite3_close(exclusive);
    }
    User started = makeClient(user);
    ASSERT_FALSE(login(started, "pw-" + user).has_value());
    pump();
    for (const auto& [peer, texts] : sent) {
      EXPECT_EQ(storedTexts(user, peer), texts);
      EXPECT_EQ(shownTexts(*started.client, peer), texts);
    }
    EXPECT_TRUE(kept[user].empty()) << "each is acknowledged once stored";
  }
}

// A message that comes again is shown once: one still waiting for the store, delivered again at
// a log-in of the same session, is neither told nor listed twice; one the store holds is dropped
// and acknowledged again, as its first acknowledgement may have been lost with the process.
TEST_F(AcknowledgementTest, AMessageThatComesAgainIsShownOnce) {
  User peer = loggedIn("did_2");
  User doctor = loggedIn("did_31");
  ASSERT_FALSE(wait([&](auto done) { doctor.client->asyncLogoff(false, done); }).has_value());
  auto storage = std::make_unique<FailingStorage>();
  ASSERT_FALSE(login(doctor, "pw-did_31").has_value());
  pump();
  storage->set(FailingStorage::Fault::Full);
  clock.advance(1);
  ASSERT_FALSE(send(peer, text("did_31", "答")).has_value());
  pump();
  ASSERT_EQ(kept["did_31"], std::vector<std::string>{"答"});
  ASSERT_FALSE(login(doctor, "pw-did_31").has_value());
  pump();
  EXPECT_EQ(doctor.delegate->received.size(), 1u) << "told once";
  EXPECT_EQ(shownTexts(*doctor.client, "did_2"), std::vector<std::string>{"答"});
  EXPECT_EQ(doctor.client->totalUnreadMessagesCount(), 1u);

  storage.reset();
  doctor.client->applicationDidBecomeActive();
  pump();
  EXPECT_EQ(storedTexts("did_31", "did_2"), std::vector<std::string>{"答"});
  EXPECT_TRUE(kept["did_31"].empty()) << "acknowledged once stored";

  // A service that did not hear the acknowledgement delivers the message again.
  auto record = doctor.delegate->received.at(0)->record().forWire();
  ASSERT_FALSE(hub->restoreUnacknowledged("did_31", {record}).has_value());
  kept["did_31"] = {"答"};
  ASSERT_FALSE(wait([&](auto done) { doctor.client->asyncLogoff(false, done); }).has_value());
  ASSERT_FALSE(login(doctor, "pw-did_31").has_value());
  pump();
  EXPECT_EQ(doctor.delegate->received.size(), 1u);
  EXPECT_TRUE(doctor.delegate->offline.empty());
  EXPECT_EQ(shownTexts(*doctor.client, "did_2"), std::vector<std::string>{"答"});
  EXPECT_EQ(storedTexts("did_31", "did_2"), std::vector<std::string>{"答"});
  EXPECT_TRUE(kept["did_31"].empty()) << "acknowledged again";
}

}  // namespace
}  // namespace im_test
