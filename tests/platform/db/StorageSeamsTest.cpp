// The storage as it fails a phone: full for a stretch (the home's write rule and every store
// refuse to write, with no room), a store held by another connection (its writes wait, then
// fail as busy) and, in both, what was there kept and writes taken again once the storage or
// the store is free.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Storage.h"
#include "db/Database.h"
#include "db/HeldStore.h"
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

}  // namespace
