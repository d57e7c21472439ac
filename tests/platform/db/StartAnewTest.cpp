// A damaged store is moved aside and started anew, but only a regular file inside the home as
// resolved: a link put in the way (the store's folder, the store, a journal) never leads the
// move or the removal of a journal to a file elsewhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/StartAnew.h"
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
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
        found.push_back(entry.path().filename().string());
    return found;
  }
};

TEST_F(StartAnewTest, ADamagedFileOfTheHomeGoesAsideWithoutItsJournals) {
  ASSERT_TRUE(base::files::writeAtomically(store, kDamaged));
  ASSERT_TRUE(base::files::writeAtomically(documents / "records.sqlite-journal", "journal"));
  bool startedAnew = false;
  auto database = db::openOrStartAnew(store, prepare, startedAnew);
  ASSERT_TRUE(database);
  EXPECT_TRUE(startedAnew);
  const auto aside = asides(documents);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(base::files::read(documents / aside[0]), kDamaged);
  EXPECT_FALSE(fs::exists(documents / "records.sqlite-journal"));
  EXPECT_TRUE(database->hasTable("record"));
}

TEST_F(StartAnewTest, NothingIsMovedOrRemovedThroughALinkOutOfTheHome) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    fs::path kept;  // the outside file that must stay as it was
  };
  const Case cases[] = {
      {"the store's folder is a link out of the home",
       [&] {
         fs::remove_all(documents);
         fs::create_directory_symlink(outside, documents);
         ASSERT_TRUE(base::files::writeAtomically(outside / "records.sqlite", kDamaged));
       },
       outside / "records.sqlite"},
      {"the store is a link to a file outside",
       [&] {
         ASSERT_TRUE(base::files::writeAtomically(outside / "records.sqlite", kDamaged));
         fs::create_symlink(outside / "records.sqlite", store);
       },
       outside / "records.sqlite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    bool startedAnew = true;
    EXPECT_FALSE(db::openOrStartAnew(store, prepare, startedAnew));
    EXPECT_FALSE(startedAnew);
    EXPECT_EQ(base::files::read(c.kept, std::size_t{100}), kDamaged) << "the file elsewhere stays as it was";
    EXPECT_TRUE(asides(outside).empty());
    EXPECT_FALSE(db::setAside(store)) << "nor does a late damage move it";
    EXPECT_TRUE(asides(outside).empty());
    if (fs::is_symlink(documents)) fs::remove(documents);
    fs::remove(store);
    fs::create_directories(documents);
    fs::remove(outside / "records.sqlite");
  }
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
