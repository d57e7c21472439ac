// The storage as it fails a phone: full for a stretch (the home's write rule and every store
// refuse to write, with no room), a store held by another connection (its writes wait, then
// fail as busy) and, in both, what was there kept and writes taken again once the storage or
// the store is free.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <cstring>
#include <string>

#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Storage.h"
#include "db/Database.h"
#include "db/HeldStore.h"
#include "db/StartAnew.h"
#include "support/Sandbox.h"

namespace fs = std::filesystem;

namespace {

struct StorageSeamsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  fs::path file = base::paths::documents() / "note.txt";
  std::shared_ptr<db::Database> store;

  StorageSeamsTest() {
    base::files::createDirectories(base::paths::documents());
    store = db::Database::openAtPath(base::paths::documents() / "records.sqlite");
    EXPECT_TRUE(store && store->execute("CREATE TABLE record (title TEXT); INSERT INTO record VALUES ('kept')"));
    EXPECT_TRUE(base::files::writeAtomically(file, "kept"));
  }
  ~StorageSeamsTest() override { base::storage::setFull(false); }

  int rows() {
    auto found = store->query("SELECT count(*) FROM record");
    return found.next() ? static_cast<int>(found.integer(0)) : -1;
  }
};

TEST_F(StorageSeamsTest, AFullStorageRefusesEveryWriteOfTheHomeWithNoRoomThenTakesThemAgain) {
  const auto refusedBefore = base::storage::refusedWrites();
  base::storage::setFull(true);
  EXPECT_FALSE(base::files::writeAtomically(file, "new"));
  EXPECT_FALSE(base::files::writeAtomically(base::paths::documents() / "other.txt", "new"));
  errno = 0;
  EXPECT_EQ(base::files::openInHome(base::paths::documents() / "download.pdf", false), -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(store->execute("INSERT INTO record VALUES ('lost')"));
  EXPECT_EQ(store->lastFailure(), db::Failure::Full);
  EXPECT_GT(base::storage::refusedWrites(), refusedBefore + 3);
  // What was there is read as it was.
  EXPECT_EQ(base::files::read(file), "kept");
  EXPECT_FALSE(base::files::exists(base::paths::documents() / "other.txt"));
  EXPECT_EQ(rows(), 1);

  base::storage::setFull(false);
  EXPECT_TRUE(base::files::writeAtomically(file, "new"));
  EXPECT_EQ(base::files::read(file), "new");
  EXPECT_TRUE(store->execute("INSERT INTO record VALUES ('taken')"));
  EXPECT_EQ(rows(), 2);
}

TEST_F(StorageSeamsTest, AStoreHeldByAnotherConnectionIsBusyForItsWritesUntilItLetsGo) {
  {
    db::HeldStore held(base::paths::documents() / "records.sqlite");
    ASSERT_TRUE(held.held()) << held.error();
    EXPECT_FALSE(store->execute("INSERT INTO record VALUES ('waits')"));
    EXPECT_EQ(store->lastFailure(), db::Failure::NotNow);
  }
  EXPECT_TRUE(store->execute("INSERT INTO record VALUES ('taken')"));
  EXPECT_EQ(rows(), 2);
}

TEST_F(StorageSeamsTest, NoStoreIsMadeByHoldingWhatIsNotThere) {
  db::HeldStore held(base::paths::documents() / "none.sqlite");
  EXPECT_FALSE(held.held());
  EXPECT_FALSE(base::files::exists(base::paths::documents() / "none.sqlite"));
}

// A signal that interrupts a call of a store's file (its open, a write, a sync, a truncation)
// says only that it was not made: each one is interrupted once, and the store takes every row.
TEST_F(StorageSeamsTest, AStoreWhoseCallsAreInterruptedTakesEveryWrite) {
  using base::files::FileCall;
  const fs::path path = base::paths::documents() / "records.sqlite";
  for (const FileCall call : {FileCall::Open, FileCall::Write, FileCall::Sync, FileCall::Truncate}) {
    SCOPED_TRACE(static_cast<int>(call));
    store.reset();
    base::files::FailingFileCalls interrupted({{EINTR, call, "records.sqlite"}});
    store = db::Database::openAtPath(path);
    ASSERT_TRUE(store);
    const int before = rows();
    ASSERT_TRUE(store->execute("INSERT INTO record VALUES ('taken')")) << store->lastError();
    // A store that shrinks cuts its file.
    ASSERT_TRUE(store->execute("CREATE TABLE filler (x BLOB); INSERT INTO filler VALUES (zeroblob(200000)); "
                               "DROP TABLE filler; VACUUM"))
        << store->lastError();
    EXPECT_EQ(rows(), before + 1);
    EXPECT_GT(interrupted.failed(), 0u) << "the fault met its call";
  }
}

// A store's write that fails says what of the storage, as every write of the home does: no room,
// a state that lasts, or one that may pass; the store keeps what it held. A store there already
// that may not be opened to write opens to read, as SQLite opens it, its writes failing for what
// the open met; one not there yet is not made, and its open says the same of the storage.
TEST_F(StorageSeamsTest, AStoresFailedWriteOrOpenSaysWhatOfTheStorage) {
  using base::files::FileCall;
  struct Case {
    int errnum;
    db::Failure failure;
    db::Opening opening;
  };
  const Case cases[] = {{ENOSPC, db::Failure::Full, db::Opening::Full},
                        {EFBIG, db::Failure::Full, db::Opening::Full},
                        {EROFS, db::Failure::Lasting, db::Opening::Lasting},
                        {EACCES, db::Failure::Lasting, db::Opening::Lasting},
                        {EIO, db::Failure::NotNow, db::Opening::NotNow}};
  const fs::path path = base::paths::documents() / "records.sqlite";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.errnum));
    {
      base::files::FailingFileCalls failing({{c.errnum, FileCall::Write, "records.sqlite"}});
      EXPECT_FALSE(store->execute("INSERT INTO record VALUES ('lost')"));
      EXPECT_EQ(store->lastFailure(), c.failure);
    }
    EXPECT_EQ(rows(), 1) << "the store keeps what it held";
    store.reset();
    {
      base::files::FailingFileCalls failing({{c.errnum, FileCall::Open, "records.sqlite"}, {c.errnum, FileCall::Open, "new.sqlite"}});
      const auto opened = db::openOrStartAnew(path, [](db::Database&) { return true; });
      ASSERT_TRUE(opened.database) << "a store there already reads";
      EXPECT_EQ(opened.opening, db::Opening::Opened);
      EXPECT_EQ(opened.database->readOnlyFor(), c.failure);
      auto found = opened.database->query("SELECT count(*) FROM record");
      EXPECT_TRUE(found.next() && found.integer(0) == 1);
      EXPECT_FALSE(opened.database->execute("INSERT INTO record VALUES ('lost')"));
      EXPECT_EQ(opened.database->lastFailure(), c.failure);
      const auto made = db::openOrStartAnew(base::paths::documents() / "new.sqlite", [](db::Database&) { return true; });
      EXPECT_FALSE(made.database);
      EXPECT_EQ(made.opening, c.opening);
    }
    store = db::Database::openAtPath(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(rows(), 1) << "the store is kept as it was";
  }
}

}  // namespace
