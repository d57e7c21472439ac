// The service table of the former services home: its rows from Documents/Meridane.db, the
// grid's rows placed by rank, and the files that give empty lists for the whole run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Clinic/ServiceTableManage.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "support/Sandbox.h"

namespace {

// Read at run time from the directory the build names in CLINIC_TEST_DIR. The text is a whole SQL
// script, which the tests hand to a single execute call.
std::string fixture() {
  std::ifstream file(std::filesystem::path(CLINIC_TEST_DIR) / "ServiceTable.sql");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> tableNames(const ServiceSelectManage::List& list) {
  std::vector<std::string> shown;
  for (const auto& service : list) shown.push_back(service->serviceName);
  return shown;
}

class ServiceTableManageTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  // Built before a test has written the file, and still filled in the first test: the rows are
  // read at the first call of arr() or selectArr(), not in the constructor.
  ServiceTableManage table;

  static std::filesystem::path file() { return base::paths::documents() / "Meridane.db"; }
  // The connection is a local, so it is closed on return, before the table opens the same file. An
  // ASSERT that fails in here leaves only this helper; the test that called it runs on.
  static void writeFixture() {
    auto database = db::Database::open("Meridane.db");
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->execute(fixture())) << database->lastError();
  }
};

TEST_F(ServiceTableManageTest, EveryRowInRowOrderAndTheGridsRowsByRank) {
  writeFixture();
  EXPECT_EQ(tableNames(table.arr()), (std::vector<std::string>{"招聘", "资讯", "医圈", "药典", "检查手册", "临床指南",
                                                          "医学视频", "医生的一天", "更多"}));
  // 招聘 at 0; 资讯 at 0 before it; 药典 at 1; 检查手册 (9), 临床指南 (-1) and 医学视频 ("x")
  // at the end; 更多 at 3.
  EXPECT_EQ(tableNames(table.selectArr()),
            (std::vector<std::string>{"资讯", "药典", "招聘", "更多", "检查手册", "临床指南", "医学视频"}));
  const auto& first = *table.arr().front();
  EXPECT_EQ(first.serviceDescribe, "专注提供医疗行业好工作");
  EXPECT_EQ(first.serviceHomePageImage, "jobService");
  EXPECT_EQ(first.serviceMorePageImage, "jobService_selected");
  EXPECT_EQ(first.type, "0");
  EXPECT_EQ(first.rank, "0");
  // The lists hold pointers, so equality here means the same object. 招聘 stands first in row order
  // and third by rank, after 资讯 and 药典 have been placed before it.
  EXPECT_EQ(table.selectArr()[2], table.arr()[0]) << "the same records in both lists";
}

TEST_F(ServiceTableManageTest, AFileThatCannotBeReadGivesEmptyListsAndWritesNothing) {
  writeFixture();
  // Copied before the loop overwrites the file; the truncated case is cut from this copy.
  const std::string whole = *base::files::read(file());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"random bytes", std::string(8192, '\x9d')},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(base::files::writeAtomically(file(), c.bytes));
    // A new table for each case, because one that has read the file once keeps its lists.
    ServiceTableManage fresh;
    EXPECT_TRUE(fresh.arr().empty());
    EXPECT_TRUE(fresh.selectArr().empty());
    EXPECT_EQ(*base::files::read(file()), c.bytes) << "read only";
  }
}

TEST_F(ServiceTableManageTest, ADatabaseWithoutTheTableGivesEmptyLists) {
  auto database = db::Database::open("Meridane.db");
  ASSERT_TRUE(database->execute("CREATE TABLE Other (name TEXT)"));
  // Closes the connection so that the table finds a finished file, valid as a database but without
  // ServiceTable.
  database.reset();
  EXPECT_TRUE(table.arr().empty());
  EXPECT_TRUE(table.selectArr().empty());
}

TEST_F(ServiceTableManageTest, WithoutTheFileTheListsStayEmptyEvenOnceItAppears) {
  // This first call settles both lists for the object's life, which is why the rows written below
  // stay unseen.
  EXPECT_TRUE(table.selectArr().empty());
  EXPECT_FALSE(base::files::exists(file())) << "the file is never made";
  writeFixture();
  EXPECT_TRUE(table.arr().empty());
  EXPECT_TRUE(table.selectArr().empty());
}

TEST_F(ServiceTableManageTest, AHundredThousandRowsAreReadWhole) {
  {
    auto database = db::Database::open("Meridane.db");
    ASSERT_TRUE(database->execute(fixture()));
    // Only the rows go; the six-column table of the fixture stays for the insert below.
    ASSERT_TRUE(database->execute("DELETE FROM ServiceTable"));
    // Every row at the front: the worst case of placing by rank.
    ASSERT_TRUE(database->execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO ServiceTable SELECT 's' || i, '', '', '', '0', '0' FROM n"));
  }
  ASSERT_EQ(table.selectArr().size(), 100000u);
  // Each row goes in at 0 and pushes the earlier ones back, so the last one read leads. Shifting
  // an array for each of them would move about 5 billion entries (100000² / 2), hence places
  // worked out beforehand by finalPlaces.
  EXPECT_EQ(table.selectArr().front()->serviceName, "s100000");
  EXPECT_EQ(table.selectArr().back()->serviceName, "s1");
  EXPECT_EQ(table.arr().size(), 100000u);
}

// Entry i of the result is where item i ends up after all insertions. For {0, 0, 1, 9, 3} the
// order grows as 0; 1 0; 1 2 0; 1 2 0 3 (9 is past the end); 1 2 0 4 3. Item 0 is then third, item
// 1 first, item 2 second, item 3 last and item 4 fourth: {2, 0, 1, 4, 3}.
TEST_F(ServiceTableManageTest, FinalPlacesFollowEachInsertion) {
  const struct {
    std::vector<long long> places;
    std::vector<std::size_t> final;
  } cases[] = {
      {{}, {}},
      {{0, 0, 0}, {2, 1, 0}},
      {{0, 1, 2}, {0, 1, 2}},
      {{5, -1, 0}, {1, 2, 0}},  // out of range: the end
      {{0, 0, 1, 9, 3}, {2, 0, 1, 4, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(ServiceTableManage::finalPlaces(c.places), c.final);
}

}  // namespace
