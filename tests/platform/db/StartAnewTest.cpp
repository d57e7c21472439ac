// A damaged store is moved aside and started anew, reached by the home's write rule: a link put
// in the way (the store's folder, a journal) never leads the move or the removal of a journal to
// a file elsewhere, and a store that is a link is a damaged one, moved aside as a link. The
// name it goes to never replaces an earlier one.

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/StartAnew.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDamaged = "no database at all";

struct StartAnewTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  const fs::path documents = base::paths::documents();
  const fs::path store = documents / "records.sqlite";
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");

  StartAnewTest() { fs::create_directories(outside); }
  ~StartAnewTest() override {
    std::error_code ec;
    fs::remove_all(outside, ec);
  }

  static bool prepare(db::Database& database) {
    return database.execute("CREATE TABLE IF NOT EXISTS record (title TEXT)");
  }
  static std::vector<std::string> asides(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().find("#corrupt-") != std::string::npos)
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
};

// The journals go with their store, under its aside name plus their suffix; the index SQLite
// rebuilds goes. (At the open SQLite itself consumes what journals a file that is no database
// has: it finds no transaction in them.)
TEST_F(StartAnewTest, ADamagedFileOfTheHomeGoesAsideWithItsJournals) {
  testing_support::ManualClockScope clock;
  const std::string aside = "records.sqlite#corrupt-1500000000000";
  ASSERT_TRUE(base::files::writeAtomically(store, kDamaged));
  ASSERT_TRUE(base::files::writeAtomically(documents / "records.sqlite-shm", "index"));
  auto opened = db::openOrStartAnew(store, prepare);
  ASSERT_TRUE(opened.database);
  EXPECT_EQ(opened.opening, db::Opening::StartedAnew);
  EXPECT_EQ(asides(documents), std::vector<std::string>{aside});
  EXPECT_EQ(base::files::read(documents / aside), kDamaged);
  EXPECT_FALSE(fs::exists(documents / "records.sqlite-shm")) << "the index SQLite rebuilds is not kept";
  EXPECT_TRUE(opened.database->hasTable("record"));
  opened.database.reset();

  ASSERT_TRUE(base::files::writeAtomically(store, "a late damage"));
  ASSERT_TRUE(base::files::writeAtomically(documents / "records.sqlite-wal", "wal"));
  ASSERT_TRUE(base::files::writeAtomically(documents / "records.sqlite-journal", "journal"));
  EXPECT_TRUE(db::setAside(store));
  EXPECT_EQ(base::files::read(documents / (aside + "-2")), "a late damage");
  EXPECT_EQ(base::files::read(documents / (aside + "-2-wal")), "wal");
  EXPECT_EQ(base::files::read(documents / (aside + "-2-journal")), "journal");
  EXPECT_FALSE(fs::exists(documents / "records.sqlite-wal"));
  EXPECT_FALSE(fs::exists(documents / "records.sqlite-journal"));
}

TEST_F(StartAnewTest, NothingIsMovedOrRemovedThroughAFolderLinkOutOfTheHome) {
  fs::remove_all(documents);
  fs::create_directory_symlink(outside, documents);
  ASSERT_TRUE(base::files::writeAtomically(outside / "records.sqlite", kDamaged));
  const auto opened = db::openOrStartAnew(store, prepare);
  EXPECT_FALSE(opened.database);
  EXPECT_EQ(opened.opening, db::Opening::Lasting)
      << "a store that cannot be reached is nobody's to judge, and stays so until the link goes";
  EXPECT_EQ(base::files::read(outside / "records.sqlite", std::size_t{100}), kDamaged);
  EXPECT_FALSE(db::setAside(store)) << "nor does a late damage move it";
  EXPECT_TRUE(asides(outside).empty());
}

// SQLite opens no link: a store that is one, to a database outside (hard or soft) or inside,
// goes aside as a link and a store of its own is made; what it led to is left as it was.
TEST_F(StartAnewTest, AStoreThatIsALinkGoesAsideAndItsTargetStaysAsItWas) {
  struct Case {
    const char* name;
    fs::path target;
    bool hard;
  };
  for (const auto& c : std::vector<Case>{
           {"a link to a database outside", outside / "records.sqlite", false},
           {"a hard link to a database outside", outside / "records.sqlite", true},
           {"a link to a database elsewhere in the home", documents / "other.sqlite", false},
       }) {
    SCOPED_TRACE(c.name);
    {
      auto target = db::Database::openAtPath(c.target);
      ASSERT_TRUE(target);
      ASSERT_TRUE(target->execute("CREATE TABLE record (title TEXT); INSERT INTO record VALUES ('theirs')"));
    }
    if (c.hard)
      fs::create_hard_link(c.target, store);
    else
      fs::create_symlink(c.target, store);
    const auto before = base::files::read(c.target);
    auto opened = db::openOrStartAnew(store, prepare);
    auto database = opened.database;
    ASSERT_TRUE(database);
    EXPECT_EQ(opened.opening, db::Opening::StartedAnew);
    EXPECT_TRUE(database->execute("INSERT INTO record VALUES ('ours')"));
    EXPECT_FALSE(fs::is_symlink(store));
    EXPECT_EQ(fs::hard_link_count(store), 1u);
    EXPECT_EQ(base::files::read(c.target), before) << "the database it led to is untouched";
    const auto aside = asides(documents);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::is_symlink(documents / aside[0]), !c.hard) << "the link itself went aside";
    database.reset();
    for (const auto& entry : fs::directory_iterator(documents)) fs::remove(entry.path());
    fs::remove(c.target);
  }
}

// The aside name carries the clock's milliseconds, which a fixed clock (or two damages in one
// millisecond) gives again: an earlier aside file, or a folder, at that name is never replaced.
TEST_F(StartAnewTest, TwoDamagesAtOneMomentLeaveTwoAsideFiles) {
  testing_support::ManualClockScope clock;
  const std::string first = "records.sqlite#corrupt-1500000000000";
  fs::create_directories(documents / (first + "-2") / "kept");
  for (const char* damage : {"first damage", "second damage"}) {
    ASSERT_TRUE(base::files::writeAtomically(store, damage));
    const auto opened = db::openOrStartAnew(store, prepare);
    ASSERT_TRUE(opened.database);
    EXPECT_EQ(opened.opening, db::Opening::StartedAnew);
  }
  EXPECT_EQ(base::files::read(documents / first), "first damage");
  EXPECT_TRUE(fs::is_directory(documents / (first + "-2") / "kept")) << "a folder at the next name stays";
  EXPECT_EQ(base::files::read(documents / (first + "-3")), "second damage");
  ASSERT_TRUE(base::files::writeAtomically(store, "a late damage"));
  EXPECT_TRUE(db::setAside(store));
  EXPECT_EQ(base::files::read(documents / (first + "-4")), "a late damage");
}

// A store damaged at every start leaves only the newest few aside copies, each with its journal;
// the older ones go with theirs. A link put at its journal again and again likewise.
TEST_F(StartAnewTest, AStoreDamagedAgainAndAgainKeepsOnlyTheNewestAsideCopies) {
  testing_support::ManualClockScope clock;
  for (int start = 0; start < 8; ++start) {
    const std::string damage = "damage " + std::to_string(start);
    ASSERT_TRUE(base::files::writeAtomically(store, damage));
    ASSERT_TRUE(base::files::writeAtomically(documents / "records.sqlite-journal", damage + " journal"));
    // Found at the open, or later by a write the file refuses.
    if (start % 2)
      EXPECT_TRUE(db::setAside(store));
    else
      EXPECT_EQ(db::openOrStartAnew(store, prepare).opening, db::Opening::StartedAnew);
    clock.advance(1);
  }
  std::vector<std::string> stores, journals;
  for (const auto& name : asides(documents))
    (name.ends_with("-journal") ? journals : stores).push_back(*base::files::read(documents / name));
  EXPECT_EQ(stores, (std::vector<std::string>{"damage 5", "damage 6", "damage 7"}));
  // (SQLite itself consumes the journal of a file that is no database when it opens one.)
  EXPECT_EQ(journals, (std::vector<std::string>{"damage 5 journal", "damage 7 journal"}));

  for (int start = 0; start < 8; ++start) {
    fs::create_symlink(outside / ("journal " + std::to_string(start)), documents / "records.sqlite-wal");
    ASSERT_TRUE(db::openOrStartAnew(store, prepare).database);
  }
  std::vector<std::string> links;
  for (const auto& entry : fs::directory_iterator(documents))
    if (entry.path().filename().string().starts_with("records.sqlite-wal#link"))
      links.push_back(fs::read_symlink(entry.path()).filename().string());
  std::sort(links.begin(), links.end());
  EXPECT_EQ(links, (std::vector<std::string>{"journal 5", "journal 6", "journal 7"}));
}

// A damaged store that cannot be moved aside (a folder holds its name, or every aside name is
// taken) is not used, and its owner hears it was damaged and kept, to tell the doctor so: nothing
// starts anew.
TEST_F(StartAnewTest, AStoreThatCannotBeMovedAsideIsNotUsedAndTold) {
  fs::create_directories(store / "inner");
  auto opened = db::openOrStartAnew(store, prepare);
  EXPECT_FALSE(opened.database);
  EXPECT_EQ(opened.opening, db::Opening::DamagedKept);
  EXPECT_TRUE(fs::is_directory(store / "inner"));
  fs::remove_all(store);

  testing_support::ManualClockScope clock;
  ASSERT_TRUE(base::files::writeAtomically(store, kDamaged));
  const std::string aside = "records.sqlite#corrupt-1500000000000";
  ASSERT_TRUE(base::files::writeAtomically(documents / aside, "taken"));
  for (int n = 2; n <= 1000; ++n)
    ASSERT_TRUE(base::files::writeAtomically(documents / (aside + "-" + std::to_string(n)), "taken"));
  opened = db::openOrStartAnew(store, prepare);
  EXPECT_FALSE(opened.database);
  EXPECT_EQ(opened.opening, db::Opening::DamagedKept);
  EXPECT_EQ(base::files::read(store), kDamaged);
}

TEST_F(StartAnewTest, AJournalThatIsALinkLeavesItsTargetAlone) {
  ASSERT_TRUE(base::files::writeAtomically(store, kDamaged));
  ASSERT_TRUE(base::files::writeAtomically(outside / "journal", "not the store's"));
  fs::create_symlink(outside / "journal", documents / "records.sqlite-wal");
  EXPECT_TRUE(db::setAside(store));
  EXPECT_FALSE(fs::exists(store));
  EXPECT_EQ(base::files::read(outside / "journal", std::size_t{100}), "not the store's");
}

}  // namespace

namespace {

// A journal that holds no transaction (its header zeroed as a store held alone leaves it, or
// nothing written yet, as a process ended in its first steps leaves it) goes with the first open
// after the end, so no later start looks it up and reads it again; what the store holds stays.
TEST_F(StartAnewTest, ASpentJournalGoesWithTheFirstOpenAfterAnEnd) {
  const struct {
    const char* name;
    std::string journal;
  } cases[] = {{"a header zeroed", std::string(512, '\0')}, {"an empty journal", std::string()}};
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path kept = documents / ("spent" + std::to_string(++round) + ".sqlite");
    {
      auto database = db::Database::openAtPath(kept);
      ASSERT_TRUE(database && prepare(*database) && database->execute("insert into record values ('kept')"));
    }
    { std::ofstream(kept.string() + "-journal", std::ios::binary) << c.journal; }
    const auto opened = db::openOrStartAnew(kept, prepare);
    ASSERT_TRUE(opened.database);
    EXPECT_EQ(opened.opening, db::Opening::Opened);
    EXPECT_FALSE(fs::exists(kept.string() + "-journal"));
    auto rows = opened.database->query("select title from record");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.text(0), "kept");
  }
}

}  // namespace
