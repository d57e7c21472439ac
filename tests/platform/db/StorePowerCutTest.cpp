// A store's commit lasts a power cut (base/PowerCut.h): after a cut right after the commit the
// row is there, and after a cut at any step before it the store is whole, with the row or
// without, never another; SQLite's own folder syncs (a new journal's, a journal's removal) count
// as the disk's, as they are.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "db/Database.h"
#include "db/StartAnew.h"
#include "support/OutsideFolder.h"
#include "support/Sandbox.h"

namespace fs = std::filesystem;
namespace durable = base::durable;

namespace {

struct StorePowerCutTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::OutsideFolder outside{sandbox};
  fs::path path = base::paths::documents() / "records.sqlite";

  StorePowerCutTest() { base::files::createDirectories(base::paths::documents()); }
  ~StorePowerCutTest() override { durable::disarm(); }

  // The titles the store at `file` holds, as SQLite's check finds it, opened as the next start
  // opens it (a hot journal rolled back); "damaged: ..." when the check fails.
  static std::string rows(const fs::path& file) {
    if (!fs::exists(file)) return "(no store)";
    sqlite3* connection = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK) {
      sqlite3_close(connection);
      return "cannot open";
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const std::string check = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      if (check != "ok") out = "damaged: " + check;
    }
    sqlite3_finalize(statement);
    if (out.empty() && sqlite3_prepare_v2(connection, "SELECT title FROM record ORDER BY title", -1, &statement,
                                          nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW)
        out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + ";";
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return out;
  }

  // The rows after a cut at each step, each state once, in order.
  std::vector<std::string> states(const durable::PowerCut& power) {
    std::vector<std::string> seen;
    const fs::path cut = outside.path / "cut";
    const int last = power.steps().back().number;
    for (int number = 0; number <= last; ++number) {
      EXPECT_TRUE(power.writeHomeAfter(number, cut));
      const std::string held = rows(cut / "Documents" / "records.sqlite");
      if (seen.empty() || seen.back() != held) seen.push_back(held);
    }
    return seen;
  }
};

TEST_F(StorePowerCutTest, ACommitLastsACutRightAfterItAndACutBeforeLeavesTheStoreBefore) {
  {
    auto store = db::Database::openAtPath(path);
    ASSERT_TRUE(store && store->execute("CREATE TABLE record (title TEXT); INSERT INTO record VALUES ('first')"));
  }
  struct Case {
    const char* mode;  // the journal's
    std::vector<std::string> states;
  } cases[] = {{"DELETE", {"first;", "DELETE;first;"}}, {"WAL", {"DELETE;first;", "DELETE;WAL;first;"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    auto store = db::Database::openAtPath(path);
    ASSERT_TRUE(store && store->execute(std::string("PRAGMA journal_mode = ") + c.mode));
    durable::disarm();
    durable::PowerCut power;
    ASSERT_TRUE(store->execute(std::string("INSERT INTO record VALUES ('") + c.mode + "')"));
    EXPECT_EQ(states(power), c.states);
  }
}

TEST_F(StorePowerCutTest, ANewStoreIsThereWithItsRowsAfterACutRightAfterItsFirstCommit) {
  durable::PowerCut power;
  {
    auto store = db::Database::openAtPath(path);
    ASSERT_TRUE(store && store->execute("CREATE TABLE record (title TEXT)"));
    ASSERT_TRUE(store->execute("INSERT INTO record VALUES ('kept')"));
  }
  const auto seen = states(power);
  EXPECT_EQ(seen.back(), "kept;");
  for (const auto& state : seen) EXPECT_EQ(state.find("damaged"), std::string::npos) << state;
}

// The store's first commit undone by a cut (its journal found hot, the file rolled back to
// nothing) is a new store at the next open, as an empty file is: never damaged, never set aside.
TEST_F(StorePowerCutTest, AStoreWhoseFirstCommitACutUndidOpensAsNewNeverAsDamaged) {
  const auto prepare = [](db::Database& store, bool isNew) {
    return isNew ? store.execute("CREATE TABLE record (title TEXT)") : store.hasTable("record");
  };
  durable::PowerCut power;
  {
    auto opened = db::openOrStartAnew(path, prepare);
    ASSERT_EQ(opened.opening, db::Opening::Opened);
    ASSERT_TRUE(opened.database->execute("INSERT INTO record VALUES ('kept')"));
  }
  for (const int number : power.changes()) {
    SCOPED_TRACE("a cut after step " + std::to_string(number));
    const fs::path cut = outside.path / std::to_string(number);
    ASSERT_TRUE(power.writeHomeAfter(number, cut));
    base::paths::setHome(cut);
    auto again = db::openOrStartAnew(base::paths::documents() / "records.sqlite", prepare);
    EXPECT_EQ(again.opening, db::Opening::Opened);
    EXPECT_TRUE(again.database && again.database->hasTable("record"));
    again.database.reset();
    for (const auto& entry : fs::directory_iterator(cut / "Documents"))
      EXPECT_EQ(entry.path().filename().string().find("#corrupt-"), std::string::npos) << entry.path();
    base::paths::setHome(sandbox.home());
  }
}

}  // namespace
