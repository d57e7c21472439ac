#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Literature/ArticleDataBase.h"
#include "Literature/DataBase.h"
#include "Literature/RecordDownloader.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/Rows.h"
#include "support/Sandbox.h"

using base::Value;

namespace {

const char* const kGuideTable =
    "CREATE TABLE 'downloadFile' ('id' INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL ,fileUrl text,filePath text,progree "
    "real,title text,userid text,state integer)";
const char* const kArticleTable =
    "CREATE TABLE 'articledownloadfile' ('id' INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL ,fileUrl text,filePath "
    "text,progree real,title text,userid text,state integer)";

struct Column {
  std::string name;
  std::string type;
  bool operator==(const Column&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Column& column) { return out << column.name << " " << column.type; }

std::vector<Column> columnsOf(db::Database& database, const std::string& table) {
  std::vector<Column> columns;
  auto rows = database.query("select name, type from pragma_table_info(?)", table);
  // SQLite reports declared types in capitals; the exact declaration is checked through the schema text.
  while (rows.next()) columns.push_back({rows.text("name"), rows.text("type")});
  return columns;
}

std::string schemaOf(db::Database& database, const std::string& table) {
  auto rows = database.query("select sql from sqlite_master where type = 'table' and name = ?", table);
  return rows.next() ? rows.text("sql") : std::string();
}

int rowCount(db::Database& database, const std::string& table) {
  // The table name is one of the two constants above, never outside input.
  auto rows = database.query("select count(*) as n from " + table);
  return rows.next() ? static_cast<int>(rows.integer("n")) : -1;
}

struct DownloadRecordTablesTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  // The launch's database steps, in the launch's order.
  static void launch() {
    RecordDownloader::createDownFieldDb();
    DataBase::sharedDemoDB()->createDataBase();
    DataBase::sharedDemoDB()->createTable();
    ArticleDataBase::createDownFieldDb();
  }
};

TEST_F(DownloadRecordTablesTest, LaunchCreatesTheThreeDatabasesWithTheirExactTables) {
  launch();
  const std::vector<Column> recordColumns = {{"id", "INTEGER"},   {"fileUrl", "TEXT"}, {"filePath", "TEXT"},
                                             {"progree", "REAL"}, {"title", "TEXT"},   {"userid", "TEXT"},
                                             {"state", "INTEGER"}};
  struct Case {
    const char* file;
    const char* table;
    std::string schema;
    std::vector<Column> columns;
  } cases[] = {
      {"downloadfile.sqlite", "downloadFile", kGuideTable, recordColumns},
      {"articledownloadfile.sqlite", "articledownloadfile", kArticleTable, recordColumns},
      {"Article.sqlite", "Article", "CREATE TABLE Article(ArticleHistory text)", {{"ArticleHistory", "TEXT"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(base::files::exists(base::paths::documents() / c.file));
    auto database = db::Database::open(c.file);
    ASSERT_TRUE(database);
    EXPECT_EQ(schemaOf(*database, c.table), c.schema);
    EXPECT_EQ(columnsOf(*database, c.table), c.columns);
    EXPECT_EQ(rowCount(*database, c.table), 0);
  }
}

TEST_F(DownloadRecordTablesTest, LaterLaunchesKeepTheRecords) {
  launch();
  RecordDownloader::create()->updateOrInsertUrl("http://guides/1.pdf", "/d/id=1.pdf", 1, 2, "指南", "7");
  ArticleDataBase::create()->updateOrInsertUrl("http://lit/1.pdf", "/d/id=2.pdf", 1, 2, "文献", "7");
  DataBase::sharedDemoDB()->insertArticleWithArticle("高血压");

  launch();
  auto guides = RecordDownloader::createDownFieldDb();
  ASSERT_TRUE(guides);
  EXPECT_EQ(rowCount(*guides, "downloadFile"), 1);
  auto articles = ArticleDataBase::createDownFieldDb();
  ASSERT_TRUE(articles);
  EXPECT_EQ(rowCount(*articles, "articledownloadfile"), 1);
  EXPECT_EQ(DataBase::sharedDemoDB()->selectAllArticle(), std::vector<std::string>{"高血压"});
}

TEST_F(DownloadRecordTablesTest, ALaterLaunchFindsItsTablesAndLogsNothing) {
  launch();
  const auto level = base::logLevel();
  base::setLogLevel(base::LogLevel::Warning);
  testing::internal::CaptureStderr();
  launch();
  const std::string logged = testing::internal::GetCapturedStderr();
  base::setLogLevel(level);
  EXPECT_EQ(logged, "");
}

TEST_F(DownloadRecordTablesTest, AFileThatCannotBeOpenedGivesNoConnection) {
  ASSERT_TRUE(base::files::createDirectories(base::paths::documents() / "downloadfile.sqlite"));
  EXPECT_FALSE(RecordDownloader::createDownFieldDb());
  EXPECT_FALSE(RecordDownloader::create()->isExistUrl("http://guides/1.pdf", "7"));
  EXPECT_EQ(RecordDownloader::create()->updateOrInsertUrl("http://guides/1.pdf", "/d/x.pdf", 1, 2, "t", "7"), 0);
}

TEST_F(DownloadRecordTablesTest, AGuideRecordIsInsertedOnceThenOnlyItsProgressAndStateMove) {
  RecordDownloader::createDownFieldDb();
  auto store = RecordDownloader::create();
  EXPECT_EQ(store->getPath(), base::paths::documents() / "downloadfile.sqlite");
  EXPECT_FALSE(store->isExistUrl("http://guides/1.pdf", "7"));
  EXPECT_FALSE(store->getInfoForUrl("http://guides/1.pdf", "7"));

  EXPECT_EQ(store->updateOrInsertUrl("http://guides/1.pdf", "/c/BreakpointContinuingly/id=1.pdf", 0.3, 1, "心衰指南", "7"),
            0);
  EXPECT_TRUE(store->isExistUrl("http://guides/1.pdf", "7"));
  auto info = store->getInfoForUrl("http://guides/1.pdf", "7");
  ASSERT_TRUE(info);
  // Progress is kept at single precision.
  EXPECT_EQ(*info, (Value{{"filePath", "/c/BreakpointContinuingly/id=1.pdf"},
                          {"progree", static_cast<double>(0.3f)},
                          {"state", 1},
                          {"title", "心衰指南"},
                          {"userid", "7"}}));
  EXPECT_NE((*info)["progree"].get<double>(), 0.3);

  // A changed path or title is ignored; idle and failed states are stored as they come.
  for (int state : {2, 0, 3}) {
    store->updateOrInsertUrl("http://guides/1.pdf", "/elsewhere.pdf", 1, state, "新标题", "7");
    info = store->getInfoForUrl("http://guides/1.pdf", "7");
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)["state"], state);
    EXPECT_EQ((*info)["progree"], 1.0);
    EXPECT_EQ((*info)["filePath"], "/c/BreakpointContinuingly/id=1.pdf");
    EXPECT_EQ((*info)["title"], "心衰指南");
    EXPECT_TRUE(store->isExistUrl("http://guides/1.pdf", "7"));
  }
  EXPECT_EQ(rowCount(*store->db(), "downloadFile"), 1);
}

TEST_F(DownloadRecordTablesTest, EachDoctorSeesOnlyHisOwnRecords) {
  RecordDownloader::createDownFieldDb();
  auto store = RecordDownloader::create();
  store->updateOrInsertUrl("http://guides/1.pdf", "/d/a.pdf", 0.5, 1, "指南", "7");
  EXPECT_FALSE(store->isExistUrl("http://guides/1.pdf", "8"));
  EXPECT_FALSE(store->getInfoForUrl("http://guides/1.pdf", "8"));

  store->updateOrInsertUrl("http://guides/1.pdf", "/d/b.pdf", 1, 2, "指南", "8");
  EXPECT_EQ(rowCount(*store->db(), "downloadFile"), 2);
  EXPECT_EQ((*store->getInfoForUrl("http://guides/1.pdf", "7"))["filePath"], "/d/a.pdf");
  EXPECT_EQ((*store->getInfoForUrl("http://guides/1.pdf", "8"))["filePath"], "/d/b.pdf");
}

TEST_F(DownloadRecordTablesTest, ALiteratureRecordIsFoundByItsTitle) {
  ArticleDataBase::createDownFieldDb();
  auto store = ArticleDataBase::create();
  EXPECT_EQ(store->getPath(), base::paths::documents() / "articledownloadfile.sqlite");
  store->updateOrInsertUrl("http://lit/old.pdf", "/d/old.pdf", 1, 1, "糖尿病研究", "7");
  EXPECT_TRUE(store->isExistUrl("糖尿病研究", "7"));
  EXPECT_FALSE(store->isExistUrl("http://lit/old.pdf", "7"));

  // The same title under another address: found by title, updated by address, so nothing changes.
  store->updateOrInsertUrl("http://lit/new.pdf", "/d/new.pdf", 1, 2, "糖尿病研究", "7");
  EXPECT_EQ(rowCount(*store->db(), "articledownloadfile"), 1);
  EXPECT_FALSE(store->getInfoForUrl("http://lit/new.pdf", "7"));
  auto info = store->getInfoForUrl("http://lit/old.pdf", "7");
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["state"], 1);
  EXPECT_EQ((*info)["filePath"], "/d/old.pdf");

  // The same address finishing moves the stored row.
  store->updateOrInsertUrl("http://lit/old.pdf", "/d/old.pdf", 1, 2, "糖尿病研究", "7");
  EXPECT_EQ((*store->getInfoForUrl("http://lit/old.pdf", "7"))["state"], 2);
}

TEST_F(DownloadRecordTablesTest, ValuesReachTheTablesOnlyAsBoundParameters) {
  RecordDownloader::createDownFieldDb();
  ArticleDataBase::createDownFieldDb();
  const std::string title = "O'Brien'); drop table articledownloadfile; --";
  const std::string url = "http://x/?a=1' or '1'='1";
  auto articles = ArticleDataBase::create();
  articles->updateOrInsertUrl(url, "/d/'quoted'.pdf", 0.25, 1, title, "7' or '1'='1");
  EXPECT_TRUE(articles->isExistUrl(title, "7' or '1'='1"));
  EXPECT_FALSE(articles->isExistUrl(title, "7"));
  auto info = articles->getInfoForUrl(url, "7' or '1'='1");
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["title"], title);
  EXPECT_EQ((*info)["filePath"], "/d/'quoted'.pdf");

  auto guides = RecordDownloader::create();
  guides->updateOrInsertUrl(url, "/d/g.pdf", 1, 2, title, "7");
  EXPECT_FALSE(guides->isExistUrl("http://x/?a=1", "7"));
  EXPECT_TRUE(guides->isExistUrl(url, "7"));
  EXPECT_EQ(rowCount(*articles->db(), "articledownloadfile"), 1);
}

}  // namespace
