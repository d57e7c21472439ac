/*
 * Drives the guide and literature download stores against real SQLite files: creation at launch,
 * inserts and updates, separation by doctor, recovery from damage or a full disk, and the lists
 * built from the rows. A test typically creates the tables, writes through a store, then reads
 * back through the same store or with raw SQL helpers that go round it. Both stores have the same
 * columns but find an existing record differently, guides by address and literature by title, each
 * together with the doctor's id. Notices pile up in StoreNotice until take() empties it, so a test
 * drains it before the step it wants to judge.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Literature/ArticleDataBase.h"
#include "Literature/articleDetailMode.h"
#include "Literature/DataBase.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/RecordDownloader.h"
#include "Literature/StoreNotice.h"
#include "References/ClinicGuideModel.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/Rows.h"
#include "support/FailingStorage.h"
#include "support/Sandbox.h"

using base::Value;

namespace {

// Compared character for character with the text SQLite keeps in sqlite_master, so the quotes
// round the names, the double space before NOT NULL and the lower-case types all count. Tidying
// the spacing here fails the first test.
const char* const kGuideTable =
    "CREATE TABLE 'downloadFile' ('id' INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL ,fileUrl text,filePath text,progree "
    "real,title text,userid text,state integer)";
// Same columns in the same order as the guide table; the table name is the one difference, which
// is why both can share one list of expected columns below.
const char* const kArticleTable =
    "CREATE TABLE 'articledownloadfile' ('id' INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL ,fileUrl text,filePath "
    "text,progree real,title text,userid text,state integer)";

// Equality is member by member, so comparing two vectors of columns checks their order as well as
// their names and types.
struct Column {
  std::string name;
  std::string type;
  bool operator==(const Column&) const = default;
};

// Lets gtest print a mismatching column as "progree REAL" rather than as raw bytes. It has to sit
// in the namespace of Column to be found.
std::ostream& operator<<(std::ostream& out, const Column& column) { return out << column.name << " " << column.type; }

std::vector<Column> columnsOf(db::Database& database, const std::string& table) {
  std::vector<Column> columns;
  auto rows = database.query("select name, type from pragma_table_info(?)", table);
  // SQLite reports declared types in capitals; the exact declaration is checked through the schema text.
  while (rows.next()) columns.push_back({rows.text("name"), rows.text("type")});
  return columns;
}

// Gives the CREATE statement as SQLite stored it, or an empty string when there is no table of
// that name.
std::string schemaOf(db::Database& database, const std::string& table) {
  auto rows = database.query("select sql from sqlite_master where type = 'table' and name = ?", table);
  return rows.next() ? rows.text("sql") : std::string();
}

// The name is concatenated because SQL cannot bind a table name. count(*) yields one row even for
// an empty table, so 0 means empty, while -1 means the query gave no row at all.
int rowCount(db::Database& database, const std::string& table) {
  // The table name is one of the two constants above, never outside input.
  auto rows = database.query("select count(*) as n from " + table);
  return rows.next() ? static_cast<int>(rows.integer("n")) : -1;
}

// gtest builds a new fixture for each test, so each test begins in its own Sandbox. Calling
// launch() again inside one test stands for a later start on the same files.
struct DownloadRecordTablesTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  // The launch's database steps, in the launch's order.
  static void launch() {
    // The connection this returns is dropped; the call is made here for the file and table it
    // leaves behind.
    RecordDownloader::createDownFieldDb();
    DataBase::sharedDemoDB()->createDataBase();
    DataBase::sharedDemoDB()->createTable();
    ArticleDataBase::createDownFieldDb();
  }
};

// Looks at each file from outside the classes that made it: the stored schema text guards the
// exact declaration, the column list guards what SQLite made of it, and the row count shows that
// nothing is seeded.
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
    // Asked before the file is opened, so that a file brought into being by the opening itself
    // could not pass for one the launch made.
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
  // Arguments in order: address, local file, progress, state, title, doctor's id. State 2 is a
  // finished download.
  RecordDownloader::create()->updateOrInsertUrl("http://guides/1.pdf", "/d/id=1.pdf", 1, 2, "指南", "7");
  ArticleDataBase::create()->updateOrInsertUrl("http://lit/1.pdf", "/d/id=2.pdf", 1, 2, "文献", "7");
  DataBase::sharedDemoDB()->insertArticleWithArticle("高血压");

  // The second launch runs the same creation steps over files that now hold rows; a step that
  // dropped or remade a table would show as a count of 0 below.
  launch();
  auto guides = RecordDownloader::createDownFieldDb();
  ASSERT_TRUE(guides);
  EXPECT_EQ(rowCount(*guides, "downloadFile"), 1);
  auto articles = ArticleDataBase::createDownFieldDb();
  ASSERT_TRUE(articles);
  EXPECT_EQ(rowCount(*articles, "articledownloadfile"), 1);
  EXPECT_EQ(DataBase::sharedDemoDB()->selectAllArticle(), std::vector<std::string>{"高血压"});
}

// The first launch stays outside the capture, since only the second one, which meets existing
// tables, has to be silent.
TEST_F(DownloadRecordTablesTest, ALaterLaunchFindsItsTablesAndLogsNothing) {
  launch();
  // The log level is shared by the whole process, so it is saved here and put back before the
  // expectation, whether that passes or fails.
  const auto level = base::logLevel();
  base::setLogLevel(base::LogLevel::Warning);
  testing::internal::CaptureStderr();
  launch();
  const std::string logged = testing::internal::GetCapturedStderr();
  base::setLogLevel(level);
  EXPECT_EQ(logged, "");
}

TEST_F(DownloadRecordTablesTest, AFileThatCannotBeOpenedGivesNoConnection) {
  // A directory under the store's name exists but cannot be opened as a database, which makes the
  // open fail without touching permissions.
  ASSERT_TRUE(base::files::createDirectories(base::paths::documents() / "downloadfile.sqlite"));
  EXPECT_FALSE(RecordDownloader::createDownFieldDb());
  // Without a connection a look-up answers "not there" and a write returns 0; neither throws.
  EXPECT_FALSE(RecordDownloader::create()->isExistUrl("http://guides/1.pdf", "7"));
  EXPECT_EQ(RecordDownloader::create()->updateOrInsertUrl("http://guides/1.pdf", "/d/x.pdf", 1, 2, "t", "7"), 0);
}

TEST_F(DownloadRecordTablesTest, AGuideRecordIsInsertedOnceThenOnlyItsProgressAndStateMove) {
  RecordDownloader::createDownFieldDb();
  auto store = RecordDownloader::create();
  EXPECT_EQ(store->getPath(), base::paths::documents() / "downloadfile.sqlite");
  EXPECT_FALSE(store->isExistUrl("http://guides/1.pdf", "7"));
  EXPECT_FALSE(store->getInfoForUrl("http://guides/1.pdf", "7"));

  // A first insert returns 0, the same value the store gives when it has no connection, so the
  // result alone proves nothing and the row is read back.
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
  // 0.3 has no exact binary form: rounded to a float and widened again it is about 0.3000000119,
  // so comparing it with the double 0.3 must fail. A comparison with stored progress needs the
  // same cast or a tolerance.
  EXPECT_NE((*info)["progree"].get<double>(), 0.3);

  // A changed path or title is ignored; idle and failed states are stored as they come.
  for (int state : {2, 0, 3}) {
    // The address and doctor match the row above, so this takes the update path: progress becomes
    // 1 and the state follows the loop, while "/elsewhere.pdf" and the new title are dropped. 1.0
    // is exact in single precision and can be compared directly.
    store->updateOrInsertUrl("http://guides/1.pdf", "/elsewhere.pdf", 1, state, "新标题", "7");
    info = store->getInfoForUrl("http://guides/1.pdf", "7");
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)["state"], state);
    EXPECT_EQ((*info)["progree"], 1.0);
    EXPECT_EQ((*info)["filePath"], "/c/BreakpointContinuingly/id=1.pdf");
    EXPECT_EQ((*info)["title"], "心衰指南");
    EXPECT_TRUE(store->isExistUrl("http://guides/1.pdf", "7"));
  }
  // One insert and three updates leave a single row.
  EXPECT_EQ(rowCount(*store->db(), "downloadFile"), 1);
}

// A guide's identity is the pair of address and doctor. The same address under "7" and "8" makes
// two rows, each with its own path, and the write for "8" must leave the row of "7" as it was.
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

// In this store isExistUrl compares its first argument with the title, despite its name, while
// getInfoForUrl still goes by the address. A caller that passes an address to isExistUrl gets
// false, as the second check shows.
TEST_F(DownloadRecordTablesTest, ALiteratureRecordIsFoundByItsTitle) {
  ArticleDataBase::createDownFieldDb();
  auto store = ArticleDataBase::create();
  EXPECT_EQ(store->getPath(), base::paths::documents() / "articledownloadfile.sqlite");
  store->updateOrInsertUrl("http://lit/old.pdf", "/d/old.pdf", 1, 1, "糖尿病研究", "7");
  EXPECT_TRUE(store->isExistUrl("糖尿病研究", "7"));
  EXPECT_FALSE(store->isExistUrl("http://lit/old.pdf", "7"));

  // The same title under another address: the row found by title moves to the new address
  // and file, so the full text fetched again is the one the record leads to.
  store->updateOrInsertUrl("http://lit/new.pdf", "/d/new.pdf", 1, 2, "糖尿病研究", "7");
  EXPECT_EQ(rowCount(*store->db(), "articledownloadfile"), 1);
  // The row now carries the new address, so the old one leads nowhere: the update replaced
  // address, path and state together, unlike a guide's update, which keeps its path.
  EXPECT_FALSE(store->getInfoForUrl("http://lit/old.pdf", "7"));
  auto info = store->getInfoForUrl("http://lit/new.pdf", "7");
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["state"], 2);
  EXPECT_EQ((*info)["filePath"], "/d/new.pdf");

  // Another doctor's record of the title stays apart.
  store->updateOrInsertUrl("http://lit/other.pdf", "/d/other.pdf", 0.5, 1, "糖尿病研究", "8");
  EXPECT_EQ(rowCount(*store->db(), "articledownloadfile"), 2);
  EXPECT_EQ((*store->getInfoForUrl("http://lit/new.pdf", "7"))["filePath"], "/d/new.pdf");
}

TEST_F(DownloadRecordTablesTest, ValuesReachTheTablesOnlyAsBoundParameters) {
  RecordDownloader::createDownFieldDb();
  ArticleDataBase::createDownFieldDb();
  // Pasted into an insert, this would end the value list and drop the table; the address below
  // would turn a where clause into one that matches every row. Bound, both are plain text.
  const std::string title = "O'Brien'); drop table articledownloadfile; --";
  const std::string url = "http://x/?a=1' or '1'='1";
  auto articles = ArticleDataBase::create();
  articles->updateOrInsertUrl(url, "/d/'quoted'.pdf", 0.25, 1, title, "7' or '1'='1");
  // The doctor's id is hostile too. It must match only as the whole literal string, so doctor "7"
  // does not see the record.
  EXPECT_TRUE(articles->isExistUrl(title, "7' or '1'='1"));
  EXPECT_FALSE(articles->isExistUrl(title, "7"));
  auto info = articles->getInfoForUrl(url, "7' or '1'='1");
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["title"], title);
  EXPECT_EQ((*info)["filePath"], "/d/'quoted'.pdf");

  auto guides = RecordDownloader::create();
  guides->updateOrInsertUrl(url, "/d/g.pdf", 1, 2, title, "7");
  // The part of the address before its quote must not find the record; only the complete string
  // does.
  EXPECT_FALSE(guides->isExistUrl("http://x/?a=1", "7"));
  EXPECT_TRUE(guides->isExistUrl(url, "7"));
  // Still one row, which also shows that the table named in the title was not dropped.
  EXPECT_EQ(rowCount(*articles->db(), "articledownloadfile"), 1);
}

// ---- Damage ----

int filesSetAside(const std::string& store) {
  int asides = 0;
  // Matches by prefix, as in "downloadfile.sqlite#corrupt-" plus any ending. The literature
  // store's name begins with "article", so its files are not counted for the guide store.
  for (const auto& entry : std::filesystem::directory_iterator(base::paths::documents()))
    asides += entry.path().filename().string().starts_with(store + "#corrupt-") ? 1 : 0;
  return asides;
}

// A store damaged so that it opens and passes the launch's checks (its pages read, its table
// has its columns) but refuses every new row: one byte of the schema of its row counter.
void damageRowCounter(const std::filesystem::path& store) {
  auto database = db::Database::openAtPath(store);
  ASSERT_TRUE(database);
  // SQLite keeps sqlite_sequence for AUTOINCREMENT tables and needs it to insert a row, not to
  // read one. Without the comma, "name seq" declares one column called name of type seq, where two
  // are expected. writable_schema is what permits the update of sqlite_master.
  ASSERT_TRUE(database->execute(
      "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_sequence(name seq)' WHERE "
      "name = 'sqlite_sequence'; PRAGMA writable_schema = OFF;"));
}

TEST_F(DownloadRecordTablesTest, AStoreThatRefusesARowIsStartedAnewAndTakesTheRecord) {
  struct Case {
    const char* file;
    // Held through the common base so that one loop can drive both stores.
    std::shared_ptr<DownloadRecordStore> store;
    std::string key;  // what the store finds a record by
  };
  const Case cases[] = {
      {"downloadfile.sqlite", RecordDownloader::create(), "http://guides/2.pdf"},
      {"articledownloadfile.sqlite", ArticleDataBase::create(), "糖尿病研究"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    launch();
    // Empties what an earlier case or launch may have left, so the next take() speaks only of the
    // steps after it.
    StoreNotice::take();
    c.store->updateOrInsertUrl("http://guides/1.pdf", "/d/1.pdf", 1, 2, "高血压研究", "7");
    damageRowCounter(base::paths::documents() / c.file);
    launch();
    // Guards the test itself: had the launch noticed the damage it would have replaced the store
    // already, and the write below would meet a healthy one.
    ASSERT_EQ(StoreNotice::take(), "") << "the damage passes the launch's checks";
    ASSERT_EQ(filesSetAside(c.file), 0);

    // The insert is refused by the damaged file; the store then sets that file aside, makes a new
    // one and writes this same record into it, all within the one call.
    c.store->updateOrInsertUrl("http://guides/2.pdf", "/d/2.pdf", 0.5, 1, "糖尿病研究", "7");
    EXPECT_TRUE(c.store->isExistUrl(c.key, "7")) << "the record went into the new store";
    auto info = c.store->getInfoForUrl("http://guides/2.pdf", "7");
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)["filePath"], "/d/2.pdf");
    EXPECT_EQ((*info)["state"], 1);
    EXPECT_EQ(filesSetAside(c.file), 1) << "the damaged file is kept aside";
    EXPECT_EQ(StoreNotice::take(), LiteratureTexts::Stores::kStartedAnew) << "the doctor is told";
    // The new store takes rows again, through any of its connections.
    c.store->updateOrInsertUrl("http://guides/3.pdf", "/d/3.pdf", 1, 2, "第三篇", "7");
    // A further write succeeds with no second notice and the count of files set aside stays at 1,
    // so the replacement happened once and not at each write.
    EXPECT_TRUE(c.store->getInfoForUrl("http://guides/3.pdf", "7"));
    EXPECT_EQ(StoreNotice::take(), "");
    EXPECT_EQ(filesSetAside(c.file), 1);
  }
}

// A database without the table is damage; an empty file is no store at all (a start that found
// no room left it): it is made anew in its place, and the doctor hears nothing.
TEST_F(DownloadRecordTablesTest, AnEmptyFileIsMadeAnewAndOneWithoutItsTableIsDamage) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    // Decides both expectations: damage means a notice and one file set aside, no damage means
    // neither.
    bool damaged;
  };
  const Case cases[] = {
      {"an empty file", [](const std::filesystem::path& path) { base::files::writeAtomically(path, ""); }, false},
      {"a database without the table",
       [](const std::filesystem::path& path) {
         auto database = db::Database::openAtPath(path);
         // A sound database that opens and reads normally but lacks the expected table, so it is
         // the check for the table that has to catch it.
         ASSERT_TRUE(database && database->execute("create table other (x text)"));
       },
       true},
  };
  for (const auto& c : cases) {
    for (const char* file : {"downloadfile.sqlite", "articledownloadfile.sqlite"}) {
      SCOPED_TRACE(std::string(c.name) + " as " + file);
      // Clears the previous pass, including files it set aside, so that filesSetAside can be
      // compared with exactly 0 or 1.
      for (const auto& entry : std::filesystem::directory_iterator(base::paths::documents()))
        std::filesystem::remove(entry.path());
      StoreNotice::take();
      c.make(base::paths::documents() / file);
      // Only one of the two stores was prepared; the other is absent and is simply created, which
      // must not raise a notice either.
      launch();
      EXPECT_EQ(StoreNotice::take(), c.damaged ? LiteratureTexts::Stores::kStartedAnew : "") << "told of damage only";
      EXPECT_EQ(filesSetAside(file), c.damaged ? 1 : 0);
      auto database = db::Database::open(file);
      ASSERT_TRUE(database);
      EXPECT_EQ(rowCount(*database, file == std::string("downloadfile.sqlite") ? "downloadFile" : "articledownloadfile"),
                0);
    }
  }
  // Runs over the stores the last pass left, to show that a replaced store passes the next
  // launch's checks.
  launch();
  EXPECT_EQ(StoreNotice::take(), "") << "the new stores stand";
}

// ---- The download lists ----

void signIn(const std::string& pid) { ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", pid}})); }

// A start on a full phone makes no store, and the stores' uses while it stays full (the lists,
// the guide page's look-up, a delete, a record kept for later) open none: no empty file is left
// to be taken for a damaged store at the next start, which makes both anew without a word and
// writes the record kept.
TEST_F(DownloadRecordTablesTest, AStartOnAFullPhoneLeavesNoEmptyStoreForTheNextToCallDamaged) {
  signIn("7");
  auto guides = RecordDownloader::create();
  auto articles = ArticleDataBase::create();
  const auto guideStore = base::paths::documents() / "downloadfile.sqlite";
  const auto articleStore = base::paths::documents() / "articledownloadfile.sqlite";
  {
    // The fault lasts as long as this block; the launch after it works on storage that has room
    // again.
    testing_support::FailingStorage storage;
    storage.set(testing_support::FailingStorage::Fault::Full);
    LiteratureScreens::createDownloadRecords();
    LiteratureScreens::createArticleStores();
    // Only the notice of a store started anew is ruled out; another notice, such as one about the
    // full storage, is allowed.
    EXPECT_EQ(StoreNotice::take().find(LiteratureTexts::Stores::kStartedAnew), std::string::npos);
    // The two pointers are cast to the base so that the braces hold one type. They borrow from
    // guides and articles, which outlive the loop.
    for (DownloadRecordStore* store : {static_cast<DownloadRecordStore*>(guides.get()),
                                       static_cast<DownloadRecordStore*>(articles.get())}) {
      EXPECT_FALSE(store->isExistUrl("http://h/?c=download&id=8&userid=7", "7"));
      EXPECT_FALSE(store->getInfoForUrl("http://h/?c=download&id=8&userid=7", "7"));
      // Deleted once by local path with false and once by address with true, so both ways of
      // finding a record are tried without a store.
      store->deleteRecord("/d/id=8=7.pdf", false, "7");
      store->deleteRecord("http://h/?c=download&id=8&userid=7", true, "7");
      store->pauseStopped([](const std::string&) { return false; });
      EXPECT_FALSE(store->db());
    }
    EXPECT_TRUE(guides->downloadedPdf().empty());
    EXPECT_TRUE(articles->downloadingPdf().empty());
    // There is no store to take this record, so it is held back; the launch after the block writes
    // it, as the look-up near the end shows.
    guides->updateOrInsertUrl("http://h/?c=download&id=8&userid=7", "/d/id=8=7.pdf", 1, 2, "指南", "7");
    EXPECT_FALSE(base::files::exists(guideStore)) << "no empty store is left";
    EXPECT_FALSE(base::files::exists(articleStore)) << "no empty store is left";
  }
  // Drops what the full phase had to say, so the check after the launch judges that launch alone.
  StoreNotice::take();
  launch();
  EXPECT_EQ(StoreNotice::take(), "") << "nothing was damaged";
  EXPECT_EQ(filesSetAside("downloadfile.sqlite"), 0);
  EXPECT_EQ(filesSetAside("articledownloadfile.sqlite"), 0);
  EXPECT_TRUE(guides->isExistUrl("http://h/?c=download&id=8&userid=7", "7")) << "the record kept is written";
  // Asserted rather than expected because the next line reads element 0.
  ASSERT_EQ(guides->downloadedPdf().size(), 1u);
  EXPECT_EQ(guides->downloadedPdf()[0]->title, "指南");
}

TEST_F(DownloadRecordTablesTest, TheListsHoldTheSignedInDoctorsFinishedAndUnfinishedRecords) {
  launch();
  auto guides = RecordDownloader::create();
  auto articles = ArticleDataBase::create();
  // States 0 (idle) and 3 (failed) are in neither list; another doctor's rows never show. The
  // files lie in this home's download folder, so the lists name them as stored.
  const auto folder = LiteratureScreens::downloadFolder();
  // Gives the full path of a name in the download folder, as the rows store it and the lists are
  // expected to return it.
  const auto in = [&](const char* name) { return (folder / name).string(); };
  struct Row {
    const char* url;
    const char* path;
    double progress;
    int state;
    const char* title;
    const char* pid;
  } rows[] = {{"http://g/1", "g1.pdf", 1, 2, "指南一", "7"},   {"http://g/2", "g2.pdf", 0.3, 1, "指南二", "7"},
              {"http://g/3", "g3.pdf", 0, 0, "指南三", "7"},   {"http://g/4", "g4.pdf", 0.4, 3, "指南四", "7"},
              {"http://g/5", "g5.pdf", 1, 2, "指南五", "8"},   {"http://g/6", "g6.pdf", 0.5, 1, "指南六", "7"}};
  for (const auto& row : rows) {
    // The same six rows go into both stores, so differences between the lists below come from the
    // stores and not from the data.
    guides->updateOrInsertUrl(row.url, in(row.path), row.progress, row.state, row.title, row.pid);
    articles->updateOrInsertUrl(row.url, in(row.path), row.progress, row.state, row.title, row.pid);
  }
  signIn("7");

  // Of the five rows of doctor 7, g1 is finished (state 2), g2 and g6 are unfinished (state 1),
  // and g3 and g4 are in neither list. g5 is finished but belongs to doctor 8.
  const auto guidesDone = guides->downloadedPdf();
  ASSERT_EQ(guidesDone.size(), 1u);
  EXPECT_EQ(guidesDone[0]->title, "指南一");
  // A finished guide's fileUrl holds its local path, not the address it came from.
  EXPECT_EQ(guidesDone[0]->fileUrl, in("g1.pdf"));
  const auto guidesRunning = guides->downloadingPdf();
  ASSERT_EQ(guidesRunning.size(), 2u);
  EXPECT_EQ(guidesRunning[0]->title, "指南二");
  // The unfinished guide carries its address and its progress as kept, at single precision.
  EXPECT_EQ(guidesRunning[0]->fileUrl, "http://g/2");
  EXPECT_NEAR(guidesRunning[0]->progress(), 0.3, 1e-6);
  EXPECT_EQ(guidesRunning[0]->state(), DownloadTask::Downloading) << "the record's state";
  EXPECT_EQ(guidesRunning[1]->title, "指南六");

  const auto articlesDone = articles->downloadedPdf();
  ASSERT_EQ(articlesDone.size(), 1u);
  EXPECT_EQ(articlesDone[0]->Title, "指南一");
  EXPECT_EQ(articlesDone[0]->fileUrl, in("g1.pdf"));
  const auto articlesRunning = articles->downloadingPdf();
  ASSERT_EQ(articlesRunning.size(), 2u);
  // An unfinished full text carries its local file and no progress.
  EXPECT_EQ(articlesRunning[0]->Title, "指南二");
  EXPECT_EQ(articlesRunning[0]->fileUrl, in("g2.pdf"));
  EXPECT_EQ(articlesRunning[0]->progress(), 0);
  EXPECT_EQ(articlesRunning[1]->fileUrl, in("g6.pdf"));

  // Signing in another doctor changes the result of the same store objects, so the doctor is read
  // at each call and not kept from creation.
  signIn("8");
  ASSERT_EQ(guides->downloadedPdf().size(), 1u);
  EXPECT_EQ(guides->downloadedPdf()[0]->title, "指南五");
  EXPECT_TRUE(articles->downloadingPdf().empty());
}

// Each record breaks one condition: the first is finished but its file was never written, the
// second has its file but is in state 1, the third meets both. The look-up goes by title and by
// the signed-in doctor, so an unknown title or doctor 8 gives an empty string.
TEST_F(DownloadRecordTablesTest, AFullTextOpensOnlyFromAFinishedRecordWhoseFileIsThere) {
  launch();
  signIn("7");
  auto articles = ArticleDataBase::create();
  const auto folder = base::paths::caches();
  std::filesystem::create_directories(folder);
  const std::string present = (folder / "present.pdf").string();
  ASSERT_TRUE(base::files::writeAtomically(folder / "present.pdf", "%PDF-1.4"));
  articles->updateOrInsertUrl("http://lit/a", (folder / "gone.pdf").string(), 1, 2, "缺文件", "7");
  articles->updateOrInsertUrl("http://lit/b", present, 0.5, 1, "未完成", "7");
  articles->updateOrInsertUrl("http://lit/c", present, 1, 2, "已完成", "7");
  EXPECT_EQ(articles->finishedFileOf("缺文件"), "");
  EXPECT_EQ(articles->finishedFileOf("未完成"), "");
  EXPECT_EQ(articles->finishedFileOf("已完成"), present);
  EXPECT_EQ(articles->finishedFileOf("没有"), "");
  signIn("8");
  EXPECT_EQ(articles->finishedFileOf("已完成"), "");
}

}  // namespace
