// Only a store that opens and is no database, or fails its check, is damaged: it goes aside with
// its WAL and rollback journal, which lose nothing. A store that cannot be opened now (the
// storage full, an I/O error, locked by another connection) stays as it is, journals and all,
// and opens whole later. Links at a store's journals are moved aside so that its writes work.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/StartAnew.h"
#include "support/FailingStorage.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace fs = std::filesystem;

namespace {

using testing_support::FailingStorage;

constexpr int kRows = 13;
constexpr int kRowsInTheWal = 2;
const std::string kAside = "records.sqlite#corrupt-1500000000000";

// A connection of another program, through SQLite's own interface.
struct OtherConnection {
  sqlite3* handle = nullptr;
  explicit OtherConnection(const fs::path& path) { sqlite3_open(path.c_str(), &handle); }
  ~OtherConnection() { sqlite3_close(handle); }
  bool run(const std::string& sql) { return sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
};

// A store of kRows rows; in WAL mode, the last kRowsInTheWal of them committed to its WAL only.
void makeStore(const fs::path& path, bool wal) {
  OtherConnection writer(path);
  ASSERT_TRUE(writer.run(wal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE"));
  ASSERT_TRUE(writer.run("CREATE TABLE record (title TEXT)"));
  for (int i = 1; i <= kRows; ++i) {
    if (wal && i == kRows - kRowsInTheWal + 1) {
      ASSERT_TRUE(writer.run("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    ASSERT_TRUE(writer.run("INSERT INTO record VALUES ('row " + std::to_string(i) + "')"));
  }
  // As a program stopped before its last checkpoint leaves it.
  if (wal) sqlite3_db_config(writer.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Damage in place, as a failing device does: the file stays the one the other program has open.
void overwrite(const fs::path& path, std::streamoff at, const std::string& bytes) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(at);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int rowsOf(db::Database& database) {
  auto rows = database.query("SELECT count(*) AS n FROM record");
  return rows.next() ? static_cast<int>(rows.integer("n")) : -1;
}

bool prepare(db::Database& database) { return database.execute("CREATE TABLE IF NOT EXISTS record (title TEXT)"); }

struct KeptStoreTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  const fs::path documents = base::paths::documents();
  const fs::path store = documents / "records.sqlite";

  KeptStoreTest() { base::files::createDirectories(documents); }

  fs::path beside(const std::string& suffix) const { return documents / ("records.sqlite" + suffix); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(documents)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(KeptStoreTest, AStoreThatCannotBeOpenedNowIsKeptWithItsWalAndOpensWholeLater) {
  struct Case {
    const char* name;
    bool wal;
    std::function<std::function<void()>()> trouble;  // sets the trouble up; gives what ends it
    db::Opening found;
  };
  const std::vector<Case> cases = {
      {"the storage full", true,
       [] {
         auto storage = std::make_shared<FailingStorage>();
         storage->set(FailingStorage::Fault::Full);
         return [storage]() mutable { storage.reset(); };
       },
       db::Opening::Full},
      {"an I/O error", true,
       [] {
         auto storage = std::make_shared<FailingStorage>();
         storage->set(FailingStorage::Fault::IoError);
         return [storage]() mutable { storage.reset(); };
       },
       db::Opening::NotNow},
      {"an I/O error, no WAL", false,
       [] {
         auto storage = std::make_shared<FailingStorage>();
         storage->set(FailingStorage::Fault::IoError);
         return [storage]() mutable { storage.reset(); };
       },
       db::Opening::NotNow},
      {"locked by another program", false,
       [this] {
         auto other = std::make_shared<OtherConnection>(store);
         EXPECT_TRUE(other->run("BEGIN EXCLUSIVE"));
         return [other]() mutable { other.reset(); };
       },
       db::Opening::NotNow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& name : names()) fs::remove(documents / name);
    makeStore(store, c.wal);
    const auto bytes = base::files::read(store);
    const auto walBytes = base::files::read(beside("-wal"));
    if (c.wal) {
      ASSERT_GT(walBytes.value_or("").size(), 0u) << "the newest rows are in the WAL";
    }
    const auto before = names();
    {
      auto end = c.trouble();
      const auto opened = db::openOrStartAnew(store, prepare);
      EXPECT_FALSE(opened.database);
      EXPECT_EQ(opened.opening, c.found);
      end();
    }
    EXPECT_EQ(names(), before) << "nothing went aside, nothing was removed";
    EXPECT_TRUE(base::files::read(store) == bytes);
    EXPECT_TRUE(base::files::read(beside("-wal")) == walBytes);
    const auto later = db::openOrStartAnew(store, prepare);
    ASSERT_TRUE(later.database);
    EXPECT_EQ(later.opening, db::Opening::Opened);
    EXPECT_EQ(rowsOf(*later.database), kRows) << "every row, the WAL's included";
  }
}

// A new store that cannot be made now leaves no empty file behind: the next open makes it.
TEST_F(KeptStoreTest, ANewStoreThatCannotBeMadeNowLeavesNothing) {
  {
    FailingStorage storage;
    storage.set(FailingStorage::Fault::Full);
    const auto opened = db::openOrStartAnew(store, prepare);
    EXPECT_FALSE(opened.database);
    EXPECT_EQ(opened.opening, db::Opening::Full);
  }
  EXPECT_FALSE(fs::exists(store));
  const auto later = db::openOrStartAnew(store, prepare);
  ASSERT_TRUE(later.database);
  EXPECT_EQ(later.opening, db::Opening::Opened);
}

// An empty file is no store (as a start that found no room once left one): it is made anew in
// its place as a missing one is, its owner hearing it is new, and nothing goes aside. On a full
// storage it goes, as the file a new store would have begun does.
TEST_F(KeptStoreTest, AnEmptyFileIsNoStoreAndIsMadeAnewInItsPlace) {
  // An owner that readies only a store it makes: a store that was there without its table is
  // damaged to it.
  bool heardNew = false;
  const auto ready = [&](db::Database& database, bool isNew) {
    heardNew = isNew;
    if (!isNew && !database.hasTable("record")) return false;
    return database.execute("CREATE TABLE IF NOT EXISTS record (title TEXT)");
  };
  struct Case {
    const char* name;
    FailingStorage::Fault fault;
    db::Opening found;
    bool there;  // the store's file, after
  };
  const Case cases[] = {
      {"storage with room", FailingStorage::Fault::None, db::Opening::Opened, true},
      {"the storage full", FailingStorage::Fault::Full, db::Opening::Full, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& name : names()) fs::remove(documents / name);
    ASSERT_TRUE(base::files::writeAtomically(store, ""));
    heardNew = false;
    {
      FailingStorage storage;
      storage.set(c.fault);
      const auto opened = db::openOrStartAnew(store, ready);
      EXPECT_EQ(opened.opening, c.found);
      EXPECT_EQ(opened.database != nullptr, c.found == db::Opening::Opened);
    }
    EXPECT_TRUE(heardNew);
    EXPECT_EQ(fs::exists(store), c.there);
    for (const auto& name : names()) EXPECT_EQ(name.find("#corrupt-"), std::string::npos) << name;
    const auto later = db::openOrStartAnew(store, ready);
    ASSERT_TRUE(later.database);
    EXPECT_EQ(later.opening, db::Opening::Opened);
    EXPECT_TRUE(later.database->hasTable("record"));
  }
}

// Another program's write that ends within the short wait is no trouble at all.
TEST_F(KeptStoreTest, AStoreBusyForAMomentOpens) {
  makeStore(store, false);
  OtherConnection other(store);
  ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
  std::thread ending([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    other.run("COMMIT");
  });
  const auto opened = db::openOrStartAnew(store, prepare);
  ending.join();
  ASSERT_TRUE(opened.database);
  EXPECT_EQ(opened.opening, db::Opening::Opened);
  EXPECT_EQ(rowsOf(*opened.database), kRows);
}

// A damaged store goes aside with its WAL, under the aside name plus its suffix: opened there, the
// aside store holds every row its WAL held. (Another program has the store open, so SQLite
// cannot fold the WAL into the store when the open lets it go.)
TEST_F(KeptStoreTest, ADamagedStoreGoesAsideWithItsWalAndLosesNone) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::function<bool(db::Database&, bool isNew)> check;
    bool rowsKept;  // whether the aside store still reads
  };
  const std::vector<Case> cases = {
      {"a table missing", [] {},
       [](db::Database& database, bool isNew) {
         return isNew ? database.execute("CREATE TABLE other (x)") : database.hasTable("other");
       },
       true},
      {"no database", [this] { overwrite(store, 0, "no database here"); },
       [](db::Database& database, bool) { return prepare(database); }, false},
      {"a damaged schema page", [this] { overwrite(store, 100, std::string(400, '\x5a')); },
       [](db::Database& database, bool) { return prepare(database); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& name : names()) fs::remove_all(documents / name);
    makeStore(store, true);
    const auto wal = base::files::read(beside("-wal"));
    OtherConnection reader(store);
    ASSERT_TRUE(reader.run("SELECT count(*) FROM sqlite_master"));
    c.damage();
    const auto opened = db::openOrStartAnew(store, c.check);
    EXPECT_EQ(opened.opening, db::Opening::StartedAnew);
    EXPECT_TRUE(base::files::read(documents / (kAside + "-wal")) == wal) << "the WAL went with its store";
    EXPECT_FALSE(fs::exists(beside("-wal")));
    if (!c.rowsKept) continue;
    // The aside store, opened with its WAL, reads every row.
    const fs::path copy = documents / "inspected.sqlite";
    fs::copy_file(documents / kAside, copy);
    fs::copy_file(documents / (kAside + "-wal"), documents / "inspected.sqlite-wal");
    auto inspected = db::Database::openAtPath(copy);
    ASSERT_TRUE(inspected);
    EXPECT_EQ(rowsOf(*inspected), kRows);
  }
}

// The aside names of a store and of its journals are taken together: a file at the journal's
// aside name is kept, and the store goes to the next number.
TEST_F(KeptStoreTest, AJournalsAsideNameTakenMovesTheStoreToTheNextNumber) {
  ASSERT_TRUE(base::files::writeAtomically(store, "no database at all"));
  ASSERT_TRUE(base::files::writeAtomically(beside("-journal"), "its journal"));
  ASSERT_TRUE(base::files::writeAtomically(documents / (kAside + "-journal"), "an older one"));
  EXPECT_TRUE(db::setAside(store));
  EXPECT_FALSE(fs::exists(documents / kAside));
  EXPECT_EQ(base::files::read(documents / (kAside + "-journal")), "an older one");
  EXPECT_EQ(base::files::read(documents / (kAside + "-2")), "no database at all");
  EXPECT_EQ(base::files::read(documents / (kAside + "-2-journal")), "its journal");
}

// A link at a journal's name stops every write (SQLite follows no link) or leads it elsewhere:
// at the open it goes aside as "<journal>#link", what it leads to stays as it was, and the store
// keeps its rows and takes new ones. A journal with another name is no journal of the store's
// own: the store is damaged, and goes aside with it.
TEST_F(KeptStoreTest, ALinkAtAJournalGoesAsideAndTheStoreWrites) {
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  fs::create_directories(outside);
  struct Case {
    const char* name;
    const char* journal;
    bool hard;
    bool dangling;
    db::Opening found;
  };
  const std::vector<Case> cases = {
      {"a dangling link at the rollback journal", "-journal", false, true, db::Opening::Opened},
      {"a link out at the rollback journal", "-journal", false, false, db::Opening::Opened},
      {"a link out at the WAL", "-wal", false, false, db::Opening::Opened},
      {"a link out at the WAL index", "-shm", false, false, db::Opening::Opened},
      {"a second name at the WAL index", "-shm", true, false, db::Opening::Opened},
      {"a second name at the rollback journal", "-journal", true, false, db::Opening::StartedAnew},
      {"a second name at the WAL", "-wal", true, false, db::Opening::StartedAnew},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& name : names()) fs::remove_all(documents / name);
    makeStore(store, false);
    const fs::path target = outside / "theirs";
    fs::remove(target);
    if (!c.dangling) {
      ASSERT_TRUE(base::files::writeAtomically(target, "theirs"));
    }
    if (c.hard)
      fs::create_hard_link(target, beside(c.journal));
    else
      fs::create_symlink(target, beside(c.journal));
    const auto opened = db::openOrStartAnew(store, prepare);
    ASSERT_TRUE(opened.database);
    EXPECT_EQ(opened.opening, c.found);
    EXPECT_TRUE(opened.database->execute("INSERT INTO record VALUES ('new')"));
    EXPECT_EQ(rowsOf(*opened.database), c.found == db::Opening::Opened ? kRows + 1 : 1);
    if (!c.dangling) {
      EXPECT_EQ(base::files::read(target), "theirs") << "what it leads to stays as it was";
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    }
    if (c.found == db::Opening::Opened) {
      EXPECT_TRUE(fs::exists(fs::symlink_status(beside(std::string(c.journal) + "#link"))));
    } else {
      EXPECT_TRUE(fs::exists(fs::symlink_status(documents / (kAside + c.journal)))) << "it went with its store";
    }
  }
  fs::remove_all(outside);
}

}  // namespace
