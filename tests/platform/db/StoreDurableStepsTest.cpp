// A store's durable steps (base/DurableSteps.h) through the stores' file layer: each recorded with
// its file, one failed as SQLite's own layer answers the device's error (no room is a full store,
// an I/O error one that may pass, an interrupted call taken again), the process ended at one, and
// the store whole after each.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "base/DurableSteps.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "support/Sandbox.h"

namespace fs = std::filesystem;
namespace durable = base::durable;

namespace {

struct StoreDurableStepsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  fs::path path = base::paths::documents() / "records.sqlite";

  StoreDurableStepsTest() {
    base::files::createDirectories(base::paths::documents());
    auto store = db::Database::openAtPath(path);
    EXPECT_TRUE(store && store->execute("CREATE TABLE record (title TEXT); INSERT INTO record VALUES ('kept')"));
  }
  ~StoreDurableStepsTest() override { durable::disarm(); }

  // The rows and what SQLite's own check says of the file, read past the layer's steps.
  std::pair<int, std::string> check() {
    sqlite3* connection = nullptr;
    std::pair<int, std::string> out{-1, "cannot open"};
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW)
        out.second = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      sqlite3_finalize(statement);
      if (sqlite3_prepare_v2(connection, "SELECT count(*) FROM record", -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW)
        out.first = sqlite3_column_int(statement, 0);
      sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
    return out;
  }
};

TEST_F(StoreDurableStepsTest, AStoresWritesAreRecordedWithTheirFiles) {
  std::mutex mutex;
  std::set<std::string> steps;
  durable::record([&](const durable::Step& step) {
    std::lock_guard lock(mutex);
    if (step.layer == durable::Layer::Stores) steps.insert(std::string(durable::nameOf(step.kind)) + " " + step.file);
  });
  auto store = db::Database::openAtPath(path);
  ASSERT_TRUE(store && store->execute("INSERT INTO record VALUES ('new')"));
  durable::disarm();
  for (const char* step : {"open Documents/records.sqlite", "write Documents/records.sqlite",
                           "sync Documents/records.sqlite"})
    EXPECT_TRUE(steps.count(step)) << step;
  // The statement's rollback journal is written, synced and removed (or emptied) on the way.
  EXPECT_TRUE(steps.count("write Documents/records.sqlite-journal") || steps.count("write Documents/records.sqlite-wal"));
}

TEST_F(StoreDurableStepsTest, AFailedStepFailsTheStatementAsTheDeviceWouldAndTheStoreStaysWhole) {
  struct Case {
    const char* trigger;
    bool written;
    db::Failure failure;
  } cases[] = {
      {"write Documents/records.sqlite 1:ENOSPC", false, db::Failure::Full},
      {"write Documents/records.sqlite 1:EIO", false, db::Failure::NotNow},
      {"sync Documents/records.sqlite 1:EIO", false, db::Failure::NotNow},
      {"write Documents/records.sqlite 1:EINTR", true, db::Failure::None},
      // SQLite's open refused on a read-only file system, which lasts until someone changes it: the
      // store opens to read, and its write fails so. (The first open, which would make the store,
      // finds it there already.)
      {"open Documents/records.sqlite 2:EROFS", false, db::Failure::Lasting},
  };
  int rows = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    durable::arm(*durable::triggerNamed(c.trigger));
    {
      db::Failure failure = db::Failure::None;
      auto store = db::Database::openAtPath(path, failure);
      const bool written = store && store->execute("INSERT INTO record VALUES ('new')");
      EXPECT_EQ(written, c.written);
      EXPECT_EQ(store ? store->lastFailure() : failure, c.failure);
    }
    EXPECT_TRUE(durable::fired());
    durable::disarm();
    if (c.written) ++rows;
    EXPECT_EQ(check(), std::make_pair(rows, std::string("ok")));
  }
}

TEST_F(StoreDurableStepsTest, AProcessEndedAtAnyStepOfAStatementLeavesTheStoreWhole) {
  // The steps of one statement, counted first.
  std::vector<durable::Step> steps;
  durable::record([&](const durable::Step& step) { steps.push_back(step); });
  {
    auto store = db::Database::openAtPath(path);
    ASSERT_TRUE(store && store->execute("INSERT INTO record VALUES ('counted')"));
  }
  durable::disarm();
  ASSERT_FALSE(steps.empty());
  int rows = check().first;
  for (const auto& step : steps) {
    const durable::Trigger trigger{step.kind, step.file, step.occurrence, 0};
    SCOPED_TRACE(durable::describe(trigger));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      durable::arm(trigger);
      auto store = db::Database::openAtPath(path);
      store->execute("INSERT INTO record VALUES ('ended')");
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const auto [after, integrity] = check();
    EXPECT_EQ(integrity, "ok");
    // The statement either never was or is whole.
    EXPECT_TRUE(after == rows || after == rows + 1) << after;
    rows = after;
  }
}

}  // namespace
