#include <linux/capability.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ImFixture.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Storage.h"
#include "db/Database.h"
#include "services/im/Store.h"
#include "support/FailingStorage.h"

namespace im_test {
namespace {

class StoreTest : public ImTest {};

// A failing device's errors, and what each says of the phone's storage.
const struct {
  int errnum;
  base::storage::WriteFault storage;
} kStorageFaults[] = {{ENOSPC, base::storage::WriteFault::NoRoom},
                      {EROFS, base::storage::WriteFault::Lasting},
                      {EIO, base::storage::WriteFault::NotNow}};

TEST_F(StoreTest, PushOptionsSurviveARestart) {
  {
    User user = loggedIn("did_1");
    PushOptions defaults = user.client->pushOptions();
    EXPECT_EQ(defaults.noDisturbStatus, NoDisturbStatus::Off);
    EXPECT_EQ(defaults.displayStyle, PushDisplayStyle::Summary);

    PushOptions options;
    options.nickname = "王医生";
    options.displayStyle = PushDisplayStyle::MessageContent;
    options.noDisturbStatus = NoDisturbStatus::Period;
    options.noDisturbStartHour = 23;
    options.noDisturbEndHour = 7;
    ASSERT_FALSE(wait([&](auto done) { user.client->asyncUpdatePushOptions(options, done); }).has_value());
    EXPECT_EQ(hub->pushOptions("did_1"), options);
  }
  // Another process, another service: the options come from the device's store.
  hub = LoopbackHub::create();
  User again = loggedIn("did_1");
  PushOptions read = again.client->pushOptions();
  EXPECT_EQ(read.nickname, "王医生");
  EXPECT_EQ(read.displayStyle, PushDisplayStyle::MessageContent);
  EXPECT_EQ(read.noDisturbStatus, NoDisturbStatus::Period);
  EXPECT_EQ(read.noDisturbStartHour, 23);
  EXPECT_EQ(read.noDisturbEndHour, 7);
}

TEST_F(StoreTest, PushOptionsRefuseImpossibleHoursAndReadAllDayAsAWholeDay) {
  User user = loggedIn("did_1");
  PushOptions options;
  options.noDisturbStatus = NoDisturbStatus::AllDay;
  options.noDisturbStartHour = 23;
  options.noDisturbEndHour = 7;
  ASSERT_FALSE(wait([&](auto done) { user.client->asyncUpdatePushOptions(options, done); }).has_value());
  EXPECT_EQ(user.client->pushOptions().noDisturbStartHour, 0);
  EXPECT_EQ(user.client->pushOptions().noDisturbEndHour, 24);

  options.noDisturbStartHour = 25;
  auto error = wait([&](auto done) { user.client->asyncUpdatePushOptions(options, done); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, Error::Code::InvalidArgument);
  EXPECT_EQ(user.client->pushOptions().noDisturbStatus, NoDisturbStatus::AllDay);
}

// The phone keeps the options before the service hears of them: options its storage refuses are
// never sent, and the refusal says what of the storage, so the doctor is told in words that fit.
TEST_F(StoreTest, PushOptionsThePhoneCannotKeepAreNeverSent) {
  const auto& cases = kStorageFaults;
  User user = loggedIn("did_1");
  PushOptions quiet;
  quiet.noDisturbStatus = NoDisturbStatus::Period;
  quiet.noDisturbStartHour = 23;
  quiet.noDisturbEndHour = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.errnum));
    std::optional<Error> error;
    {
      base::files::FailingFileCalls refused({{c.errnum, base::files::FileCall::Write, "im.sqlite"}});
      error = wait([&](auto done) { user.client->asyncUpdatePushOptions(quiet, done); });
      EXPECT_GT(refused.failed(), 0u) << "the store was asked to write";
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, Error::Code::StoreFailure);
    EXPECT_EQ(error->storage, c.storage);
    EXPECT_FALSE(hub->pushOptions("did_1").has_value()) << "the service never heard of them";
    EXPECT_EQ(user.client->pushOptions().noDisturbStatus, NoDisturbStatus::Off);
  }
  ASSERT_FALSE(wait([&](auto done) { user.client->asyncUpdatePushOptions(quiet, done); }).has_value());
  EXPECT_EQ(hub->pushOptions("did_1"), quiet) << "sent once the phone keeps them";
}

// Options the service refuses are taken back from the store: the phone never claims what the
// service does not hold.
TEST_F(StoreTest, PushOptionsTheServiceRefusesAreTakenBack) {
  User user = loggedIn("did_1");
  PushOptions quiet;
  quiet.nickname = "王医生";
  quiet.noDisturbStatus = NoDisturbStatus::Period;
  ASSERT_FALSE(wait([&](auto done) { user.client->asyncUpdatePushOptions(quiet, done); }).has_value());

  hub.reset();
  PushOptions loud = quiet;
  loud.noDisturbStatus = NoDisturbStatus::Off;
  const auto error = wait([&](auto done) { user.client->asyncUpdatePushOptions(loud, done); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, Error::Code::ServiceUnavailable);
  EXPECT_EQ(user.client->pushOptions(), quiet);
  EXPECT_EQ(Store::open("did_1")->pushOptions(), quiet) << "as the store keeps them";
}

// 4294967319 once wrapped into the hour 23.
TEST_F(StoreTest, StoredHoursBeyondAnIntReadAsTheWholeDay) {
  PushOptions options;
  options.noDisturbStatus = NoDisturbStatus::Period;
  ASSERT_TRUE(Store::open("did_1")->savePushOptions(options, {}));
  auto database = db::Database::openAtPath(Store::folderFor("did_1") / "im.sqlite");
  ASSERT_TRUE(database);
  ASSERT_TRUE(database->execute("UPDATE push_options SET start_hour = 4294967319, end_hour = -4294967289"));
  const PushOptions read = Store::open("did_1")->pushOptions();
  EXPECT_EQ(read.noDisturbStatus, NoDisturbStatus::Period);
  EXPECT_EQ(read.noDisturbStartHour, 0);
  EXPECT_EQ(read.noDisturbEndHour, 24);
}

TEST_F(StoreTest, ACorruptStoreIsMovedAsideAndANewOneMade) {
  auto folder = Store::folderFor("did_1");
  ASSERT_TRUE(base::files::writeAtomically(folder / "im.sqlite", std::string(4096, 'x')));
  ASSERT_FALSE(hub->createAccount("did_1", "pw-did_1").has_value());
  User user = makeClient("did_1");
  ASSERT_FALSE(login(user, "pw-did_1").has_value());
  pump();
  EXPECT_EQ(user.delegate->count("storeStartedAnew"), 1) << "the user is told, once";
  User peer = loggedIn("did_2");
  ASSERT_FALSE(send(peer, text("did_1", "still works")).has_value());
  EXPECT_EQ(user.client->totalUnreadMessagesCount(), 1u);

  int asides = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("im.sqlite#corrupt-")) {
      ++asides;
      EXPECT_EQ(base::files::read(entry.path()), std::string(4096, 'x'));
    }
  }
  EXPECT_EQ(asides, 1);
  ASSERT_FALSE(wait([&](auto done) { user.client->asyncLogoff(false, done); }).has_value());
  ASSERT_FALSE(login(user, "pw-did_1").has_value());
  pump();
  EXPECT_EQ(user.delegate->count("storeStartedAnew"), 1) << "a sound store says nothing";
}

// A damaged store that cannot be moved aside (a folder holds its name) is not used, and the user
// is told all the same.
TEST_F(StoreTest, AStoreThatCannotBeMovedAsideIsNotUsedAndTheUserIsTold) {
  const auto folder = Store::folderFor("did_1");
  std::filesystem::create_directories(folder / "im.sqlite" / "inner");
  ASSERT_FALSE(hub->createAccount("did_1", "pw-did_1").has_value());
  User user = makeClient("did_1");
  ASSERT_FALSE(login(user, "pw-did_1").has_value());
  pump();
  EXPECT_EQ(user.delegate->count("storeDamagedKept"), 1) << "the user is told, once";
  EXPECT_EQ(user.delegate->count("storeStartedAnew"), 0) << "nothing starts anew";
  EXPECT_TRUE(std::filesystem::is_directory(folder / "im.sqlite" / "inner"));
}

TEST_F(StoreTest, UserNamesNeverLeaveTheStoreFolder) {
  auto root = base::paths::library() / "IM";
  for (const char* name : {"../../etc", "..", ".", "a/b", "did_1\\..", "/abs"}) {
    auto folder = Store::folderFor(name);
    EXPECT_EQ(folder.parent_path(), root) << name;
    EXPECT_NE(folder.filename(), "..") << name;
    EXPECT_NE(folder.filename(), ".") << name;
  }
  EXPECT_NE(Store::folderFor("a/b"), Store::folderFor("a%2Fb/"));
  auto store = Store::open("did_1");
  ASSERT_TRUE(store);
  for (const char* id : {"../../x", "..", ".", "a/b"}) {
    auto attachment = store->attachmentPath(id, "../y.jpg");
    EXPECT_EQ(attachment.parent_path(), store->messageFolder(id)) << id;
    EXPECT_EQ(store->messageFolder(id).parent_path(), store->folder() / "attachments") << id;
    for (const auto& name : {attachment.filename(), attachment.parent_path().filename()}) {
      EXPECT_NE(name, "..") << id;
      EXPECT_NE(name, ".") << id;
    }
  }
  EXPECT_EQ(Store::open(""), nullptr);
}

TEST_F(StoreTest, EachUserHasAStoreOfItsOwn) {
  {
    User first = loggedIn("did_1");
    User second = loggedIn("did_2");
    ASSERT_FALSE(send(first, text("did_2", "private")).has_value());
  }
  // The same device, another account: nothing of the first account shows.
  User other = loggedIn("did_3");
  EXPECT_TRUE(other.client->conversations().empty());
  ASSERT_FALSE(wait([&](auto done) { other.client->asyncLogoff(false, done); }).has_value());
  User first = makeClient("did_1");
  ASSERT_FALSE(login(first, "pw-did_1").has_value());
  EXPECT_EQ(first.client->conversations().size(), 1u);
}

TEST_F(StoreTest, RemovingMessagesRemovesTheFilesTheStoreKept) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  auto picture = base::paths::tmp() / "p.jpg";
  ASSERT_TRUE(base::files::writeAtomically(picture, "jpeg"));
  auto message = Message::create("uid_2", {MessageBody::makeImage(picture.string(), {1, 1}, 0.6)});
  ASSERT_FALSE(send(doctor, message).has_value());
  auto kept = message->bodies().at(0).localPath;
  ASSERT_TRUE(base::files::exists(kept));

  ASSERT_TRUE(doctor.client->removeConversationByChatter("uid_2", true, false));
  EXPECT_FALSE(base::files::exists(kept));
  EXPECT_TRUE(base::files::exists(picture));  // the original was never the store's
}

// A saved record updates the message of its id only when it is the same conversation's
// message from the same sender: the doctor's own delivery states still change.
TEST_F(StoreTest, ARecordNeverRewritesAnotherConversationsMessage) {
  auto store = Store::open("did_1");
  ASSERT_TRUE(store);
  MessageRecord original;
  original.messageId = "m1";
  original.from = original.conversationChatter = "uid_a";
  original.to = "did_1";
  original.bodies = {MessageBody::makeText("original")};
  ASSERT_TRUE(store->saveMessage(original));
  struct Case {
    const char* what;
    const char* chatter;
    const char* sender;
    bool rewrites;
  };
  for (const auto& c : {Case{"another conversation", "uid_b", "uid_b", false}, Case{"another sender", "uid_a", "uid_b", false},
                        Case{"the same message", "uid_a", "uid_a", true}}) {
    SCOPED_TRACE(c.what);
    MessageRecord claim = original;
    claim.conversationChatter = c.chatter;
    claim.from = c.sender;
    claim.deliveryState = DeliveryState::Delivered;
    claim.bodies = {MessageBody::makeText(std::string("from ") + c.what)};
    ASSERT_TRUE(store->saveMessage(claim));
    auto kept = store->message("m1");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->bodies.at(0).text, c.rewrites ? claim.bodies[0].text : "original");
    EXPECT_EQ(kept->conversationChatter, "uid_a");
  }
}

// A row stored with a stamp no clock shows (an older version kept what came) is read as a
// received one is: as the moment the store hands it out, and placed there in every list, in
// the order the rows were stored, before a row a peer's clock put later.
TEST_F(StoreTest, AStampNoClockShowsIsReadAsTheMomentTheStoreHandsItOut) {
  auto store = Store::open("did_1");
  ASSERT_TRUE(store);
  const std::int64_t now = 1500000000000;  // the fixture's clock
  const std::int64_t hour = 3600000;
  auto keep = [&](const std::string& chatter, const std::string& id, std::int64_t stamp) {
    MessageRecord record;
    record.messageId = id;
    record.from = record.conversationChatter = chatter;
    record.to = "did_1";
    record.timestamp = stamp;
    record.bodies = {MessageBody::makeText(id)};
    ASSERT_TRUE(store->addConversation(chatter, false));
    ASSERT_TRUE(store->saveMessage(record));
  };
  keep("uid_a", "earlier", now - hour);
  keep("uid_a", "largest", std::numeric_limits<std::int64_t>::max());
  keep("uid_a", "zero", 0);
  keep("uid_a", "year 9999", 253402300800000);
  keep("uid_a", "seconds", now / 1000);
  keep("uid_a", "ahead", now + 24 * hour);
  keep("uid_a", "year 2100", 4102444800000);
  keep("uid_b", "b earlier", now - 2 * hour);
  keep("uid_b", "b smallest", std::numeric_limits<std::int64_t>::min());
  keep("uid_c", "c earlier", now - 3 * hour);
  auto ids = [](const std::vector<MessageRecord>& records) {
    std::vector<std::string> out;
    for (const auto& record : records) out.push_back(record.messageId);
    return out;
  };
  const auto all = store->messages("uid_a", std::numeric_limits<std::int64_t>::max(), 100);
  EXPECT_EQ(ids(all), (std::vector<std::string>{"earlier", "largest", "zero", "year 9999", "seconds", "year 2100", "ahead"}));
  for (const auto& record : all) {
    SCOPED_TRACE(record.messageId);
    const std::int64_t expected = record.messageId == "earlier" ? now - hour
                                  : record.messageId == "ahead"  ? now + 24 * hour
                                                                 : now;
    EXPECT_EQ(record.timestamp, expected);
  }
  EXPECT_EQ(ids(store->messages("uid_a", std::numeric_limits<std::int64_t>::max(), 2)),
            (std::vector<std::string>{"year 2100", "ahead"}));
  EXPECT_EQ(ids(store->messages("uid_a", now, 100)), (std::vector<std::string>{"earlier"}));
  EXPECT_EQ(ids(store->messages("uid_a", now + 1, 3)), (std::vector<std::string>{"year 9999", "seconds", "year 2100"}));
  ASSERT_TRUE(store->message("largest"));
  EXPECT_EQ(store->message("largest")->timestamp, now);
  ASSERT_TRUE(store->latestMessage("uid_a"));
  EXPECT_EQ(store->latestMessage("uid_a")->messageId, "ahead");
  ASSERT_TRUE(store->latestMessage("uid_b"));
  EXPECT_EQ(store->latestMessage("uid_b")->messageId, "b smallest");
  EXPECT_EQ(store->latestMessage("uid_b")->timestamp, now);

  const std::map<std::string, std::pair<std::string, std::int64_t>> latest = {
      {"uid_a", {"ahead", now + 24 * hour}}, {"uid_b", {"b smallest", now}}, {"uid_c", {"c earlier", now - 3 * hour}}};
  for (const auto& row : store->conversationSummaries()) {
    SCOPED_TRACE(row.chatter);
    ASSERT_TRUE(row.latestMessage);
    EXPECT_EQ(row.latestMessage->messageId, latest.at(row.chatter).first);
    EXPECT_EQ(row.latestMessage->timestamp, latest.at(row.chatter).second);
  }
  for (const auto& row : store->conversationListing()) {
    SCOPED_TRACE(row.chatter);
    ASSERT_TRUE(row.latestMessage);
    EXPECT_EQ(row.latestMessage->timestamp, latest.at(row.chatter).second);
  }
  // Without the row ahead, the last stored of those no clock shows is the latest, at now.
  ASSERT_TRUE(store->removeMessage("ahead"));
  EXPECT_EQ(store->latestMessage("uid_a")->messageId, "year 2100");
  for (const auto& row : store->conversationListing())
    if (row.chatter == "uid_a") {
      EXPECT_EQ(row.latestMessage->timestamp, now);
    }
}

// Such a row reads alike at every look, however long the doctor takes between them: the chat,
// the message tab and the row itself never disagree on its time.
TEST_F(StoreTest, AStampNoClockShowsReadsAsOneMomentAtEveryLook) {
  const std::int64_t opened = 1500000000000;  // the fixture's clock
  auto store = Store::open("did_1");
  ASSERT_TRUE(store);
  MessageRecord record;
  record.messageId = "zero";
  record.from = record.conversationChatter = "uid_a";
  record.to = "did_1";
  record.timestamp = 0;
  record.bodies = {MessageBody::makeText("zero")};
  ASSERT_TRUE(store->addConversation("uid_a", false));
  ASSERT_TRUE(store->saveMessage(record));
  for (double later : {0.0, 0.0004, 1.0, 90.0}) {
    SCOPED_TRACE(later);
    clock.advance(later);
    ASSERT_TRUE(store->message("zero"));
    EXPECT_EQ(store->message("zero")->timestamp, opened);
    const auto history = store->messages("uid_a", std::numeric_limits<std::int64_t>::max(), 10);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].timestamp, opened);
    EXPECT_EQ(store->latestMessage("uid_a")->timestamp, opened);
    const auto listing = store->conversationListing();
    ASSERT_EQ(listing.size(), 1u);
    ASSERT_TRUE(listing[0].latestMessage);
    EXPECT_EQ(listing[0].latestMessage->timestamp, opened);
    const auto summaries = store->conversationSummaries();
    ASSERT_EQ(summaries.size(), 1u);
    ASSERT_TRUE(summaries[0].latestMessage);
    EXPECT_EQ(summaries[0].latestMessage->timestamp, opened);
  }
}

namespace store_kept {

namespace fs = std::filesystem;
using testing_support::FailingStorage;

constexpr int kMessages = 13;
constexpr int kInTheWal = 2;

// A connection of another program to the store, through SQLite's own interface.
struct OtherProgram {
  sqlite3* handle = nullptr;
  explicit OtherProgram(const fs::path& path) { sqlite3_open(path.c_str(), &handle); }
  ~OtherProgram() { sqlite3_close(handle); }
  bool run(const std::string& sql) { return sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
};

}  // namespace store_kept

// A store that cannot be opened at a start (another program holds it locked, the storage is
// full, an I/O error) is neither set aside nor started anew: its WAL, holding the newest
// messages, stays with it, the user is told in words that fit, and the next start shows every
// message.
TEST_F(StoreTest, AStoreThatCannotBeOpenedAtAStartIsKeptWithItsWal) {
  using namespace store_kept;
  struct Case {
    const char* user;
    const char* name;
    // Sets the trouble up while the other program has the store open; gives what ends it.
    std::function<std::function<void()>(OtherProgram&)> trouble;
    const char* told;  // the event the delegate hears, or none when the store opens all the same
  };
  const std::vector<Case> cases = {
      // A WAL store lets readers in while another program writes: it opens.
      {"did_3", "written by another program",
       [](OtherProgram& other) {
         EXPECT_TRUE(other.run("BEGIN EXCLUSIVE"));
         return [&other] { EXPECT_TRUE(other.run("COMMIT")); };
       },
       nullptr},
      {"did_6", "locked by another program",
       [](OtherProgram& other) {
         EXPECT_TRUE(other.run("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"));
         return [&other] {
           EXPECT_TRUE(other.run("COMMIT; PRAGMA locking_mode = NORMAL; SELECT count(*) FROM sqlite_master"));
         };
       },
       "storeNotNow"},
      {"did_4", "the storage full",
       [](OtherProgram&) {
         auto storage = std::make_shared<FailingStorage>();
         storage->set(FailingStorage::Fault::Full);
         return [storage]() mutable { storage.reset(); };
       },
       "storeFull"},
      {"did_5", "an I/O error",
       [](OtherProgram&) {
         auto storage = std::make_shared<FailingStorage>();
         storage->set(FailingStorage::Fault::IoError);
         return [storage]() mutable { storage.reset(); };
       },
       "storeNotNow"},
  };
  User peer = loggedIn("did_2");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = Store::folderFor(c.user);
    const auto store = folder / "im.sqlite";
    std::unique_ptr<OtherProgram> other;
    {
      User doctor = loggedIn(c.user);
      other = std::make_unique<OtherProgram>(store);
      for (int i = 1; i <= kMessages; ++i) {
        ASSERT_FALSE(send(doctor, text("did_2", "第" + std::to_string(i) + "条")).has_value());
        if (i == kMessages - kInTheWal) {
          ASSERT_TRUE(other->run("PRAGMA wal_checkpoint"));
        }
      }
      ASSERT_FALSE(wait([&](auto done) { doctor.client->asyncLogoff(false, done); }).has_value());
    }
    ASSERT_GT(fs::file_size(folder / "im.sqlite-wal"), 0u) << "the newest messages are in the WAL";
    {
      auto end = c.trouble(*other);
      User started = makeClient(c.user);
      ASSERT_FALSE(login(started, "pw-" + std::string(c.user)).has_value());
      pump();
      EXPECT_EQ(started.delegate->count("storeStartedAnew"), 0);
      if (c.told) {
        EXPECT_EQ(started.delegate->count(c.told), 1) << "the user is told, once";
      }
      ASSERT_FALSE(wait([&](auto done) { started.client->asyncLogoff(false, done); }).has_value());
      end();
    }
    other.reset();
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_FALSE(entry.path().filename().string().starts_with("im.sqlite#corrupt-")) << entry.path();
    User later = makeClient(c.user);
    ASSERT_FALSE(login(later, "pw-" + std::string(c.user)).has_value());
    pump();
    auto conversation = later.client->conversationForChatter("did_2", false);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->loadNumbersOfMessages(100, std::numeric_limits<std::int64_t>::max()).size(),
              static_cast<std::size_t>(kMessages));
  }
}

// A store an earlier version made, without what this one adds to it (the index of the sends under
// way, the partial index of stamps no clock shows, the unread counts, the files a removal left):
// on a full phone its first open here cannot add them, and its history shows all the same, the
// conversations with their badges and their messages, the sends a process left under way found by
// a plain query; the first write that finds room adds them, and the counts read as before.
TEST_F(StoreTest, AnEarlierVersionsStoreOnAFullPhoneShowsItsHistoryAndIsCompletedWhenRoomComes) {
  using namespace store_kept;
  const auto path = Store::folderFor("did_1") / "im.sqlite";
  {
    auto store = Store::open("did_1");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->addConversation("did_2", false));
    ASSERT_TRUE(store->addConversation("did_3", false));
    std::vector<MessageRecord> records;
    for (int i = 1; i <= 4; ++i) {
      MessageRecord r;
      r.messageId = "m" + std::to_string(i);
      r.conversationChatter = i <= 3 ? "did_2" : "did_3";
      r.from = i == 2 ? "did_1" : r.conversationChatter;
      r.to = i == 2 ? r.conversationChatter : "did_1";
      r.timestamp = 1700000000000 + i;
      r.isRead = i <= 2;
      r.deliveryState = i == 2 ? DeliveryState::Delivering : DeliveryState::Delivered;
      r.bodies.push_back(MessageBody::makeText("第" + std::to_string(i) + "条"));
      records.push_back(r);
    }
    ASSERT_TRUE(store->saveMessages(records));
  }
  {
    // The earlier version's process ended with the store open: its WAL and the WAL's shared index
    // stay beside it, as a start after an update finds them.
    OtherProgram earlier(path);
    ASSERT_TRUE(earlier.run("DROP INDEX delivering_messages; DROP INDEX unreadable_stamps; "
                            "DROP TRIGGER unread_on_insert; DROP TRIGGER unread_on_delete; DROP TRIGGER unread_on_update; "
                            "DROP TABLE unread_counts; DROP TABLE unlinked_files"));
    for (const char* file : {"", "-wal", "-shm"}) {
      fs::path from = path, to = path;
      from += file;
      to += std::string(file) + ".left";
      fs::copy_file(from, to);
    }
  }
  for (const char* file : {"", "-wal", "-shm"}) {
    fs::path from = path, to = path;
    from += std::string(file) + ".left";
    to += file;
    fs::rename(from, to);
  }
  const auto objects = [&] {
    OtherProgram reader(path);
    std::vector<std::string> names;
    sqlite3_exec(
        reader.handle, "SELECT name FROM sqlite_master WHERE type IN ('index', 'table', 'trigger') ORDER BY name",
        [](void* out, int, char** values, char**) {
          static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
          return 0;
        },
        &names, nullptr);
    return names;
  };
  // The phone has no room for what the store would write (its WAL, its journal): reading, which
  // writes nothing, goes on.
  auto storage = std::make_unique<base::files::FailingFileCalls>(std::vector<base::files::FileCallFault>{
      {ENOSPC, base::files::FileCall::Write, "im.sqlite"}, {ENOSPC, base::files::FileCall::Truncate, "im.sqlite"}});
  db::Opening opening = db::Opening::Opened;
  auto store = Store::open("did_1", &opening);
  ASSERT_TRUE(store) << "the history reads without what needs room";
  EXPECT_EQ(opening, db::Opening::Opened);
  const auto summaries = store->conversationSummaries();
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_EQ(summaries[0].chatter, "did_2");
  EXPECT_EQ(summaries[0].unreadCount, 1u);
  ASSERT_TRUE(summaries[0].latestMessage);
  EXPECT_EQ(summaries[0].latestMessage->messageId, "m3");
  EXPECT_EQ(summaries[1].unreadCount, 1u);
  EXPECT_EQ(store->totalUnreadCount(), 2u);
  EXPECT_EQ(store->messages("did_2", std::numeric_limits<std::int64_t>::max(), 10).size(), 3u);
  db::Failure why = db::Failure::None;
  EXPECT_FALSE(store->failDelivering({}, &why)) << "the send left under way is found, and cannot be marked yet";
  EXPECT_EQ(why, db::Failure::Full);
  EXPECT_TRUE(store->failDelivering({"m2"}, &why)) << "one whose send runs now stays";
  EXPECT_EQ(store->message("m2")->deliveryState, DeliveryState::Delivering);

  storage.reset();
  EXPECT_TRUE(store->failDelivering({}, &why)) << "room came";
  EXPECT_EQ(store->message("m2")->deliveryState, DeliveryState::Failed);
  EXPECT_EQ(store->conversationSummaries()[0].unreadCount, 1u);
  EXPECT_EQ(store->totalUnreadCount(), 2u);
  EXPECT_EQ(store->markAllRead("did_3", true), 1u);
  EXPECT_EQ(store->totalUnreadCount(), 1u) << "the counts the triggers keep from here on";
  store.reset();
  const auto added = objects();
  for (const char* name : {"delivering_messages", "unreadable_stamps", "unread_counts", "unread_on_insert",
                           "unread_on_delete", "unread_on_update", "unlinked_files"})
    EXPECT_NE(std::find(added.begin(), added.end(), name), added.end()) << name;
}

// A storage that takes no write at all: a read-only home.
const std::vector<base::files::FileCallFault> kReadOnly = {
    {EROFS, base::files::FileCall::Open},   {EROFS, base::files::FileCall::Write},
    {EROFS, base::files::FileCall::Rename}, {EROFS, base::files::FileCall::Remove},
    {EROFS, base::files::FileCall::Truncate}, {EROFS, base::files::FileCall::Sync}};

// Reading needs no room and no write. A store the last process closed (no WAL and no shared index
// beside it: making that index needs room) or left open when it ended (its newest messages in the
// WAL, the index beside it), opened on a full phone or a read-only one: its conversations list with
// their badges and latest messages, and its messages read. A write fails for the storage's own
// reason; the first that finds room keeps, and the store is whole again.
TEST_F(StoreTest, AStoreOnAFullOrReadOnlyPhoneReadsWhateverTheLastProcessLeftAndWritesOnceRoomComes) {
  using namespace store_kept;
  const struct {
    const char* what;
    std::function<std::shared_ptr<void>()> storage;
    db::Failure refused;
  } storages[] = {
      {"a full phone",
       [] {
         base::storage::setFull(true);
         return std::shared_ptr<void>(nullptr, [](void*) { base::storage::setFull(false); });
       },
       db::Failure::Full},
      {"a read-only phone", [] { return std::make_shared<base::files::FailingFileCalls>(kReadOnly); },
       db::Failure::Lasting},
  };
  const struct {
    const char* what;
    bool open;
  } leftovers[] = {{"closed", false}, {"left open", true}};
  const auto record = [](int i) {
    MessageRecord r;
    r.messageId = "m" + std::to_string(i);
    r.conversationChatter = i <= 5 ? "zhangsan" : i <= 9 ? "drli" : "mswang";
    r.from = i % 3 == 0 ? "did_1" : r.conversationChatter;
    r.to = i % 3 == 0 ? r.conversationChatter : "did_1";
    r.timestamp = 1700000000000 + i;
    r.isRead = i % 3 == 0 || i <= 3;
    r.deliveryState = DeliveryState::Delivered;
    r.bodies.push_back(MessageBody::makeText("第" + std::to_string(i) + "条"));
    return r;
  };
  int account = 90;
  for (const auto& storage : storages) {
    for (const auto& left : leftovers) {
      SCOPED_TRACE(std::string(storage.what) + ", the store " + left.what);
      const std::string user = "did_" + std::to_string(++account);
      const auto path = Store::folderFor(user) / "im.sqlite";
      const auto beside = [&](const char* suffix) {
        fs::path file = path;
        file += suffix;
        return file;
      };
      {
        auto store = Store::open(user);
        ASSERT_TRUE(store);
        for (const char* chatter : {"zhangsan", "drli", "mswang"}) ASSERT_TRUE(store->addConversation(chatter, false));
        std::vector<MessageRecord> records;
        for (int i = 1; i <= 11; ++i) records.push_back(record(i));
        ASSERT_TRUE(store->saveMessages(records));
        if (left.open) {
          // The process ends with the store open: what it leaves is what was on the disk then.
          for (const char* file : {"", "-wal", "-shm"}) fs::copy_file(beside(file), beside(file).string() + ".left");
        }
      }
      if (left.open) {
        for (const char* file : {"", "-wal", "-shm"}) fs::rename(beside(file).string() + ".left", beside(file));
        ASSERT_GT(fs::file_size(beside("-wal")), 0u) << "the messages are in the WAL";
      } else {
        ASSERT_FALSE(fs::exists(beside("-wal")));
        ASSERT_FALSE(fs::exists(beside("-shm")));
      }
      auto trouble = storage.storage();
      db::Opening opening = db::Opening::Full;
      auto store = Store::open(user, &opening);
      ASSERT_TRUE(store) << "the history reads";
      EXPECT_EQ(opening, db::Opening::Opened);
      const auto summaries = store->conversationSummaries();
      ASSERT_EQ(summaries.size(), 3u);
      const struct {
        const char* chatter;
        std::size_t unread;
        const char* latest;
        std::size_t messages;
      } listed[] = {{"drli", 2, "m9", 4}, {"mswang", 2, "m11", 2}, {"zhangsan", 2, "m5", 5}};
      for (std::size_t i = 0; i < summaries.size(); ++i) {
        SCOPED_TRACE(listed[i].chatter);
        EXPECT_EQ(summaries[i].chatter, listed[i].chatter);
        EXPECT_EQ(summaries[i].unreadCount, listed[i].unread);
        ASSERT_TRUE(summaries[i].latestMessage);
        EXPECT_EQ(summaries[i].latestMessage->messageId, listed[i].latest);
        const auto messages = store->messages(listed[i].chatter, std::numeric_limits<std::int64_t>::max(), 20);
        ASSERT_EQ(messages.size(), listed[i].messages);
        EXPECT_EQ(messages.back().bodies.at(0).text, "第" + std::string(listed[i].latest).substr(1) + "条");
      }
      EXPECT_EQ(store->totalUnreadCount(), 6u);
      EXPECT_EQ(store->message("m4")->bodies.at(0).text, "第4条");

      db::Failure why = db::Failure::None;
      EXPECT_FALSE(store->saveMessage(record(12), &why)) << "a write the storage does not take";
      EXPECT_EQ(why, storage.refused);
      EXPECT_EQ(store->markAllRead("drli", true, &why), 0u);
      EXPECT_EQ(why, storage.refused);
      EXPECT_EQ(store->conversationSummaries().size(), 3u) << "it reads on";

      trouble.reset();
      EXPECT_TRUE(store->saveMessage(record(12), &why)) << "room came";
      EXPECT_EQ(store->markAllRead("drli", true, &why), 2u);
      EXPECT_EQ(store->totalUnreadCount(), 4u);
      store.reset();
      auto again = Store::open(user);
      ASSERT_TRUE(again);
      EXPECT_EQ(again->messages("mswang", std::numeric_limits<std::int64_t>::max(), 20).size(), 3u);
      EXPECT_EQ(again->totalUnreadCount(), 4u);
    }
  }
}

// A new store's first commit fails at any step of its journal, the last one, the journal's
// removal, included: the store is told as the storage is (the commit did not end, so its journal
// would undo it), never as damaged nor read as the empty file it stands as, and the first open
// that finds the storage working makes it whole.
TEST_F(StoreTest, ANewStoreWhoseFirstCommitCannotEndIsToldAsTheStorageIs) {
  using base::files::FileCall;
  const struct {
    int errnum;
    FileCall call;
    db::Opening told;
  } cases[] = {{EROFS, FileCall::Open, db::Opening::Lasting},   {EROFS, FileCall::Write, db::Opening::Lasting},
               {EROFS, FileCall::Sync, db::Opening::Lasting},   {EROFS, FileCall::Remove, db::Opening::Lasting},
               {ENOSPC, FileCall::Write, db::Opening::Full},    {EIO, FileCall::Remove, db::Opening::NotNow}};
  int account = 120;
  for (const auto& c : cases) {
    const std::string user = "did_" + std::to_string(++account);
    SCOPED_TRACE(std::string(std::strerror(c.errnum)) + " on the journal's " +
                 std::string(base::durable::nameOf(c.call)));
    {
      base::files::FailingFileCalls failing({{c.errnum, c.call, "im.sqlite-journal", 0, 1}});
      db::Opening opening = db::Opening::Opened;
      auto store = Store::open(user, &opening);
      ASSERT_EQ(failing.failed(), 1u) << "the step is taken";
      EXPECT_EQ(opening, c.told);
      EXPECT_FALSE(store) << "nothing to read: the store was never made";
    }
    db::Opening opening = db::Opening::Full;
    auto store = Store::open(user, &opening);
    ASSERT_TRUE(store);
    EXPECT_EQ(opening, db::Opening::Opened);
    EXPECT_TRUE(store->addConversation("zhangsan", false));
    EXPECT_EQ(store->conversations().size(), 1u);
    for (const auto& entry : std::filesystem::directory_iterator(Store::folderFor(user)))
      EXPECT_FALSE(entry.path().filename().string().starts_with("im.sqlite#corrupt-")) << entry.path();
  }
}

// Makes `folder` take no write for this process, for real: a read-only file system bound over it
// where the process may make a mount of its own (a mount namespace), else a folder whose rights
// refuse the write, with the capabilities that pass over rights given up. For a child process:
// what it does stays with it, but the folder's rights, which the parent gives back.
bool takeNoWrite(const std::filesystem::path& folder) {
  if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
      ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
      ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0)
    return true;
  if (::chmod(folder.c_str(), 0500) != 0) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
  return ::syscall(SYS_capset, &header, none) == 0;
}

// A folder that really takes no write, as a read-only home is: SQLite cannot make the WAL of a
// store closed cleanly there, and says only that it found none; the history reads all the same,
// and a write is told as a condition that lasts, never as one that passes.
TEST_F(StoreTest, AStoreInAFolderThatReallyTakesNoWriteReadsAndItsWritesAreToldAsLasting) {
  const std::string user = "did_95";
  {
    auto store = Store::open(user);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->addConversation("zhangsan", false));
    std::vector<MessageRecord> records;
    for (int i = 1; i <= 3; ++i) {
      MessageRecord r;
      r.messageId = "m" + std::to_string(i);
      r.conversationChatter = r.from = "zhangsan";
      r.to = user;
      r.timestamp = 1700000000000 + i;
      r.bodies.push_back(MessageBody::makeText("第" + std::to_string(i) + "条"));
      records.push_back(r);
    }
    ASSERT_TRUE(store->saveMessages(records));
  }
  const auto folder = Store::folderFor(user);
  enum Outcome { Read = 0, NotMadeReadOnly, NotOpened, NotRead, WriteNotLasting };
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!takeNoWrite(folder)) ::_exit(NotMadeReadOnly);
    auto store = Store::open(user);
    if (!store) ::_exit(NotOpened);
    if (store->messages("zhangsan", std::numeric_limits<std::int64_t>::max(), 10).size() != 3) ::_exit(NotRead);
    MessageRecord r = *store->message("m3");
    r.messageId = "m4";
    db::Failure why = db::Failure::None;
    if (store->saveMessage(r, &why) || why != db::Failure::Lasting) ::_exit(WriteNotLasting);
    ::_exit(Read);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(folder.c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  const char* outcomes[] = {"read, its write told as lasting", "the folder was not made read-only",
                            "the store did not open", "the history did not read", "the write was not told as lasting"};
  EXPECT_EQ(WEXITSTATUS(status), Read) << outcomes[std::min(WEXITSTATUS(status), 4)];
}

namespace unstored {

using store_kept::OtherProgram;
using testing_support::FailingStorage;

// The texts of a conversation as the account's store holds them, oldest first, read by a
// connection of its own.
std::vector<std::string> storedTexts(const std::string& user, const std::string& chatter) {
  std::vector<std::string> out;
  auto database = db::Database::openAtPath(Store::folderFor(user) / "im.sqlite");
  if (!database) return {"(the store does not open)"};
  auto rows = database->query("SELECT bodies FROM messages WHERE chatter = ? ORDER BY timestamp, rowid", chatter);
  while (rows.next()) {
    auto bodies = MessageRecord::bodiesFromJson(rows.text("bodies"));
    out.push_back(bodies.empty() ? "(no body)" : bodies.front().text);
  }
  return out;
}

std::vector<std::string> textsOf(const std::vector<MessagePtr>& messages) {
  std::vector<std::string> out;
  for (const auto& message : messages) out.push_back(message->bodies().at(0).text);
  return out;
}

// What the doctor sees of the conversation with `peer`: its texts, unread count and latest text.
struct Seen {
  std::vector<std::string> texts;
  std::size_t unread = 0;
  std::string latest;
  std::size_t totalUnread = 0;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  out << "{";
  for (const auto& text : seen.texts) out << text << " ";
  return out << "| unread " << seen.unread << " latest " << seen.latest << " total " << seen.totalUnread << "}";
}

Seen seenBy(Client& client, const std::string& peer) {
  Seen seen;
  auto conversation = client.conversationForChatter(peer, false);
  if (!conversation) return seen;
  seen.texts = textsOf(conversation->loadNumbersOfMessages(100, std::numeric_limits<std::int64_t>::max()));
  for (const auto& row : client.conversationListing()) {
    if (row.conversation->chatter() != peer) continue;
    seen.unread = row.unreadCount;
    const auto bodies = row.latestMessage ? row.latestMessage->bodies() : std::vector<MessageBody>{};
    if (!bodies.empty()) seen.latest = bodies.front().text;
  }
  seen.totalUnread = client.totalUnreadMessagesCount();
  return seen;
}

}  // namespace unstored

// A message received while the store cannot take it (the store not open, the conversation not
// recordable, the message's write refused) is kept: the doctor's client shows it in its chat and
// list, with its unread count, tells once why the history cannot be saved, and writes every kept
// message in the order it came at the store's next use that works.
TEST_F(StoreTest, AMessageTheStoreCannotTakeIsKeptShownAndWrittenInOrderOnceItWorks) {
  using namespace unstored;
  enum class Trouble { StoreLocked, NoRoomForTheConversation, NoRoomForTheMessage };
  enum class NextUse { AnotherMessage, AReply, LeavingTheForeground };
  struct Case {
    const char* name;
    const char* user;
    Trouble trouble;
    NextUse nextUse;
    const char* told;
  };
  const Case cases[] = {
      {"the store locked by another program at the log-in", "did_21", Trouble::StoreLocked,
       NextUse::LeavingTheForeground, "storeNotNow"},
      {"the storage full before the conversation is made", "did_22", Trouble::NoRoomForTheConversation,
       NextUse::AnotherMessage, "storeFull"},
      {"the storage full during the chat", "did_23", Trouble::NoRoomForTheMessage, NextUse::AReply, "storeFull"},
  };
  User peer = loggedIn("did_2");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string user = c.user;
    User doctor = loggedIn(user);
    std::vector<std::string> earlier;
    if (c.trouble == Trouble::NoRoomForTheMessage) {
      ASSERT_FALSE(send(peer, text(user, "您好")).has_value());
      earlier.push_back("您好");
    }
    ASSERT_FALSE(wait([&](auto done) { doctor.client->asyncLogoff(false, done); }).has_value());
    // The trouble starts; the store is opened at the log-in after it, where the storage's layer sees it.
    std::unique_ptr<OtherProgram> other;
    std::unique_ptr<FailingStorage> storage;
    if (c.trouble == Trouble::StoreLocked) {
      other = std::make_unique<OtherProgram>(Store::folderFor(user) / "im.sqlite");
      ASSERT_TRUE(other->run("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"));
    } else {
      storage = std::make_unique<FailingStorage>();
    }
    doctor.delegate->events.clear();
    doctor.delegate->received.clear();
    ASSERT_FALSE(login(doctor, "pw-" + user).has_value());
    pump();
    if (storage) storage->set(FailingStorage::Fault::Full);

    for (const char* answer : {"答1", "答2", "答3"}) {
      clock.advance(1);
      ASSERT_FALSE(send(peer, text(user, answer)).has_value());
    }
    pump();
    auto kept = earlier;
    kept.insert(kept.end(), {"答1", "答2", "答3"});
    EXPECT_EQ(seenBy(*doctor.client, "did_2"), (Seen{kept, kept.size(), "答3", kept.size()}));
    EXPECT_EQ(textsOf(doctor.delegate->received), (std::vector<std::string>{"答1", "答2", "答3"}))
        << "each is told as it comes";
    EXPECT_EQ(doctor.delegate->count(c.told), 1) << "the doctor hears once why the history is not saved";

    // The trouble ends; the store's next use writes what waits, in its order, before anything new.
    other.reset();
    if (storage) storage->set(FailingStorage::Fault::None);
    switch (c.nextUse) {
      case NextUse::AnotherMessage:
        clock.advance(1);
        ASSERT_FALSE(send(peer, text(user, "答4")).has_value());
        kept.push_back("答4");
        break;
      case NextUse::AReply:
        clock.advance(1);
        ASSERT_FALSE(send(doctor, text("did_2", "收到")).has_value());
        kept.push_back("收到");
        break;
      case NextUse::LeavingTheForeground:
        doctor.client->applicationDidEnterBackground();
        break;
    }
    pump();
    EXPECT_EQ(storedTexts(user, "did_2"), kept);
    const std::size_t unread = c.nextUse == NextUse::AReply ? kept.size() - 1 : kept.size();
    EXPECT_EQ(seenBy(*doctor.client, "did_2"), (Seen{kept, unread, kept.back(), unread}));
    storage.reset();
    ASSERT_FALSE(wait([&](auto done) { doctor.client->asyncLogoff(false, done); }).has_value());
  }
}

// A write of the store that fails while the client handles something (the service's answer to a
// message sent, a conversation opened for what came in, messages marked read, options nobody
// waits to hear of) is told as the storage's at once, through the one notice of the store, in
// words that fit what the storage said; never left for whichever answer comes next.
TEST_F(StoreTest, AStoreWriteThatFailsWhileTheClientHandlesAnythingIsToldAsTheStoragesAtOnce) {
  using base::files::FileCall;
  struct Action {
    const char* what;
    // Made ready before the store fails, then done while it fails.
    std::function<void(User&)> ready;
    std::function<void(User&)> act;
  };
  User peer = loggedIn("did_2");
  std::shared_ptr<Message> sent;
  const Action actions[] = {
      {"the service's answer to a message sent",
       [&](User& user) { sent = user.client->asyncSendMessage(text("did_2", "您好"), nullptr, nullptr); },
       [&](User&) {}},
      {"a conversation opened", [](User&) {},
       [](User& user) { ASSERT_TRUE(user.client->conversationForChatter("did_2", false)); }},
      {"messages marked read", [&](User& user) { ASSERT_FALSE(send(peer, text(user.name, "您好")).has_value()); },
       [](User& user) { user.client->conversationForChatter("did_2", false)->markAllMessagesAsRead(true); }},
      {"options nobody waits to hear of", [](User&) {},
       [](User& user) {
         PushOptions quiet;
         quiet.noDisturbStatus = NoDisturbStatus::Period;
         user.client->asyncUpdatePushOptions(quiet, nullptr);
       }},
  };
  const struct {
    int errnum;
    const char* told;
  } faults[] = {{ENOSPC, "storeFull"}, {EROFS, "storeLasting"}, {EIO, "storeNotNow"}};
  int account = 40;
  for (const auto& action : actions) {
    for (const auto& fault : faults) {
      SCOPED_TRACE(std::string(action.what) + ": " + std::strerror(fault.errnum));
      User user = loggedIn("did_" + std::to_string(++account));
      action.ready(user);
      user.delegate->events.clear();
      {
        base::files::FailingFileCalls failing({{fault.errnum, FileCall::Write, "im.sqlite"}});
        action.act(user);
        pump();
        EXPECT_GT(failing.failed(), 0u) << "the store was asked to write";
      }
      EXPECT_EQ(user.delegate->count(fault.told), 1) << "told once, as the storage's";
      for (const auto& [message, error] : user.delegate->deliveries)
        EXPECT_FALSE(error.has_value()) << "the service's answer is its own: " << *error;
    }
  }
}

// A home that takes no write at all (a read-only one): the history opens at a log-in, and whatever
// the chat store cannot then keep, messages marked read, the push options,
// the doctor hears a condition that lasts, never one that passes by itself.
TEST_F(StoreTest, AStoreOnAHomeThatTakesNothingIsToldAsLasting) {
  const auto& readOnly = kReadOnly;
  User peer = loggedIn("did_2");
  {
    SCOPED_TRACE("a log-in, and the message read");
    User earlier = loggedIn("did_81");
    ASSERT_FALSE(send(peer, text("did_81", "您好")).has_value());
    ASSERT_FALSE(wait([&](auto done) { earlier.client->asyncLogoff(false, done); }).has_value());
    User user = makeClient("did_81");
    base::files::FailingFileCalls failing(readOnly);
    ASSERT_FALSE(login(user, "pw-did_81").has_value());
    pump();
    auto conversation = user.client->conversationForChatter("did_2", false);
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->loadNumbersOfMessages(10, std::numeric_limits<std::int64_t>::max()).size(), 1u)
        << "the history reads";
    EXPECT_EQ(user.delegate->count("storeLasting"), 0) << "nothing failed yet";
    conversation->markAllMessagesAsRead(true);
    pump();
    EXPECT_EQ(user.delegate->count("storeNotNow"), 0) << testing::PrintToString(user.delegate->events);
    EXPECT_EQ(user.delegate->count("storeLasting"), 1) << testing::PrintToString(user.delegate->events);
  }
  {
    SCOPED_TRACE("messages marked read, the options kept");
    User user = loggedIn("did_82");
    ASSERT_FALSE(send(peer, text("did_82", "您好")).has_value());
    pump();
    user.delegate->events.clear();
    base::files::FailingFileCalls failing(readOnly);
    user.client->conversationForChatter("did_2", false)->markAllMessagesAsRead(true);
    pump();
    PushOptions quiet;
    quiet.noDisturbStatus = NoDisturbStatus::Period;
    const auto error = wait([&](Client::Done done) { user.client->asyncUpdatePushOptions(quiet, std::move(done)); });
    pump();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->storage, base::storage::WriteFault::Lasting);
    EXPECT_EQ(user.delegate->count("storeNotNow"), 0) << testing::PrintToString(user.delegate->events);
    EXPECT_EQ(user.delegate->count("storeLasting"), 1) << testing::PrintToString(user.delegate->events);
  }
}

// A call that writes to a store the phone cannot open now is answered as the storage's failure,
// never as a session that is not there: the doctor is told of his phone, not of the network.
TEST_F(StoreTest, ACallOnAStoreThatCannotBeOpenedIsAnsweredAsTheStorages) {
  using base::files::FileCall;
  const auto& cases = kStorageFaults;
  int account = 60;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.errnum));
    const std::string name = "did_" + std::to_string(++account);
    ASSERT_FALSE(hub->createAccount(name, "pw-" + name).has_value());
    User user = makeClient(name);
    base::files::FailingFileCalls failing({{c.errnum, FileCall::Open, "im.sqlite"}});
    ASSERT_FALSE(login(user, "pw-" + name).has_value());
    pump();
    ASSERT_TRUE(user.client->isLoggedIn());
    PushOptions quiet;
    quiet.noDisturbStatus = NoDisturbStatus::Period;
    for (const auto& call : std::vector<std::function<void(Client::Done)>>{
             [&](Client::Done done) { user.client->asyncUpdatePushOptions(quiet, std::move(done)); },
             [&](Client::Done done) { user.client->asyncIgnoreGroupPushNotification("g1", true, std::move(done)); }}) {
      const auto error = wait(call);
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->code, Error::Code::StoreFailure);
      EXPECT_EQ(error->storage, c.storage);
    }
    EXPECT_FALSE(hub->pushOptions(name).has_value()) << "nothing sent";
  }
}

// The messages that waited for a log-in whose store is busy or full are kept as every received
// message is: listed at once, and in the store once it works.
TEST_F(StoreTest, TheOfflineMessagesOfALogInOnABusyOrFullStoreAreKept) {
  using namespace unstored;
  const struct {
    const char* name;
    const char* user;
    bool locked;
    const char* told;
  } cases[] = {
      {"locked by another program", "did_31", true, "storeNotNow"},
      {"the storage full", "did_32", false, "storeFull"},
  };
  User peer = loggedIn("did_2");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string user = c.user;
    User doctor = loggedIn(user);
    ASSERT_FALSE(wait([&](auto done) { doctor.client->asyncLogoff(false, done); }).has_value());
    for (const char* answer : {"答1", "答2", "答3"}) {
      clock.advance(1);
      ASSERT_FALSE(send(peer, text(user, answer)).has_value());
    }
    std::unique_ptr<OtherProgram> other;
    std::unique_ptr<FailingStorage> storage;
    if (c.locked) {
      other = std::make_unique<OtherProgram>(Store::folderFor(user) / "im.sqlite");
      ASSERT_TRUE(other->run("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"));
    } else {
      storage = std::make_unique<FailingStorage>();
      storage->set(FailingStorage::Fault::Full);
    }
    doctor.delegate->events.clear();
    ASSERT_FALSE(login(doctor, "pw-" + user).has_value());
    pump();
    const std::vector<std::string> kept{"答1", "答2", "答3"};
    EXPECT_EQ(textsOf(doctor.delegate->offline), kept);
    EXPECT_EQ(seenBy(*doctor.client, "did_2"), (Seen{kept, 3, "答3", 3}));
    EXPECT_EQ(doctor.delegate->count(c.told), 1);
    EXPECT_EQ(doctor.delegate->count("storeStartedAnew"), 0);

    other.reset();
    storage.reset();
    doctor.client->applicationDidBecomeActive();
    pump();
    EXPECT_EQ(storedTexts(user, "did_2"), kept);
    EXPECT_EQ(seenBy(*doctor.client, "did_2"), (Seen{kept, 3, "答3", 3}));
    ASSERT_FALSE(wait([&](auto done) { doctor.client->asyncLogoff(false, done); }).has_value());
  }
}

// Deleting a conversation, or one message of it, takes the kept messages with it: they are
// neither listed nor written later.
TEST_F(StoreTest, DeletingTakesKeptMessagesWithIt) {
  using namespace unstored;
  User peer = loggedIn("did_2");
  User doctor = loggedIn("did_41");
  ASSERT_FALSE(wait([&](auto done) { doctor.client->asyncLogoff(false, done); }).has_value());
  FailingStorage storage;
  ASSERT_FALSE(login(doctor, "pw-did_41").has_value());
  storage.set(FailingStorage::Fault::Full);
  for (const char* answer : {"答1", "答2", "答3"}) {
    clock.advance(1);
    ASSERT_FALSE(send(peer, text("did_41", answer)).has_value());
  }
  auto conversation = doctor.client->conversationForChatter("did_2", false);
  ASSERT_TRUE(conversation->removeMessage(doctor.delegate->received.at(1)));
  EXPECT_EQ(seenBy(*doctor.client, "did_2"), (Seen{{"答1", "答3"}, 2, "答3", 2}));
  ASSERT_TRUE(doctor.client->removeConversationByChatter("did_2", true, true));
  EXPECT_TRUE(doctor.client->conversationListing().empty());
  EXPECT_EQ(doctor.client->totalUnreadMessagesCount(), 0u);

  storage.set(FailingStorage::Fault::None);
  clock.advance(1);
  ASSERT_FALSE(send(peer, text("did_41", "答4")).has_value());
  EXPECT_EQ(storedTexts("did_41", "did_2"), std::vector<std::string>{"答4"});
  EXPECT_EQ(seenBy(*doctor.client, "did_2"), (Seen{{"答4"}, 1, "答4", 1}));
}

}  // namespace
}  // namespace im_test
