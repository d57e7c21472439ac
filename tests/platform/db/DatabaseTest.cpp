/*
 * Exercises the SQLite wrapper through real files under a sandboxed home: opening, binding and
 * reading values, failures, transactions, damage and kept statements. Many tests take the same
 * path: openRecords makes records.sqlite with one table, execute changes it, and query gives rows
 * that next() steps through. Failures are expected back as values (a null database, false, or rows
 * that are not ok), and the connection holds its last error until a later statement succeeds.
 * Several tests end a scope to close their connection and then open the file again, so that what
 * they check comes from the file and not from memory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/Rows.h"
#include "db/StartAnew.h"
#include "db/Transaction.h"
#include "support/FileSizeLimit.h"
#include "support/Sandbox.h"

using base::Value;

namespace {

// GoogleTest builds a new fixture for each test, so each has its own sandbox. The tests rely on
// that: they use the same file name again and again and expect it to be absent at the start.
struct DatabaseTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  // Call it once per home: the CREATE TABLE has no IF NOT EXISTS, so a second call on the same
  // file would fail its expectation. Tests that need the file again open it by name. The checks
  // are EXPECT because ASSERT cannot be used in a function that returns a value; a failed open
  // therefore comes back null, and callers assert on it.
  std::shared_ptr<db::Database> openRecords() {
    auto database = db::Database::open("records.sqlite");
    EXPECT_TRUE(database);
    if (database) {
      EXPECT_TRUE(database->execute(
          "CREATE TABLE record (id INTEGER PRIMARY KEY, title TEXT, size INTEGER, progress REAL, data BLOB)"));
    }
    return database;
  }

  // An empty table still gives one row, holding 0, so -1 can only mean that the query itself gave
  // no row.
  int count(db::Database& database) {
    auto rows = database.query("SELECT count(*) AS n FROM record");
    return rows.next() ? static_cast<int>(rows.integer("n")) : -1;
  }
};

TEST_F(DatabaseTest, OpensOrCreatesTheFileInDocumentsAndKeepsItsRows) {
  {
    // The connection ends with this scope, before the file is opened a second time below, so the
    // row read back must have reached the file.
    auto database = openRecords();
    ASSERT_TRUE(database);
    EXPECT_EQ(database->path(), base::paths::documents() / "records.sqlite");
    EXPECT_TRUE(database->execute("INSERT INTO record (title) VALUES (?)", "第一"));
  }
  EXPECT_TRUE(base::files::exists(base::paths::documents() / "records.sqlite"));

  auto reopened = db::Database::open("records.sqlite");
  ASSERT_TRUE(reopened);
  auto rows = reopened->query("SELECT title FROM record");
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.text("title"), "第一");
  EXPECT_FALSE(rows.next());
}

// A home may lie deeper than SQLite takes a whole path (512 bytes): its stores open, write and
// read back all the same, in either journal mode, opened anew or as the launch opens them.
TEST_F(DatabaseTest, AStoreWorksUnderAHomeDeeperThanSQLiteTakesAPath) {
  // Each turn adds a separator and 100 letters, so a home of 40 characters grows by 101 seven
  // times, to 747. Names of 100 letters stay within the 255 bytes that file systems commonly allow
  // for one name; a single long name would be refused for another reason.
  std::filesystem::path deep = sandbox.home();
  while (deep.string().size() < 700) deep /= std::string(100, 'd');
  // Set before the first use of documents(), so that every store in the loop lies under the deep
  // home.
  base::paths::setHome(deep);
  for (const std::string mode : {"DELETE", "WAL"}) {
    SCOPED_TRACE(mode);
    const std::string name = "records-" + mode + ".sqlite";
    {
      auto database = db::Database::open(name);
      ASSERT_TRUE(database);
      // Guards the test itself: with a short path the rest would pass without showing anything
      // about the limit.
      ASSERT_GT(database->path().string().size(), 640u);
      ASSERT_TRUE(database->execute("PRAGMA journal_mode = " + mode));
      ASSERT_TRUE(database->execute("CREATE TABLE record (title TEXT)"));
      // The commit makes SQLite open a journal or WAL beside the store, whose name is longer still
      // than the store's.
      db::Transaction transaction(*database);
      ASSERT_TRUE(database->execute("INSERT INTO record VALUES (?)", "第一"));
      ASSERT_TRUE(transaction.commit());
    }
    // The check answers whether the store is sound. If the deep path led to a new, empty file,
    // hasTable would be false and the opening would not come back as Opened.
    const auto opened = db::openOrStartAnew(base::paths::documents() / name, [](db::Database& database, bool) {
      return database.hasTable("record");
    });
    ASSERT_TRUE(opened.database);
    EXPECT_EQ(opened.opening, db::Opening::Opened);
    ASSERT_TRUE(opened.database->execute("INSERT INTO record VALUES (?)", "第二"));
    // A second connection reads while the first is still open, so "第二" must be visible outside the
    // connection that wrote it. The temporary database pointer is gone after this line; the rows
    // hold the connection open for the loop.
    auto rows = db::Database::openExistingAtPath(base::paths::documents() / name)->query("SELECT title FROM record");
    std::vector<std::string> titles;
    while (rows.next()) titles.push_back(rows.text("title"));
    EXPECT_EQ(titles, (std::vector<std::string>{"第一", "第二"}));
  }
}

// A store that would grow past the process's file-size limit is full, as on a full storage, and
// works again once there is room.
TEST_F(DatabaseTest, AWritePastTheFileSizeLimitIsAFullStorage) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  {
    // The value alone, 256 KiB, is four times the 64 KiB allowed, while the small store made above
    // fits. The limit ends with this scope, which gives the next insert its room.
    testing_support::FileSizeLimit limit(64 * 1024);
    EXPECT_FALSE(database->execute("INSERT INTO record (data) VALUES (?)",
                                   Value::binary(std::vector<std::uint8_t>(256 * 1024, 7))));
    // Read straight after the failure, since the next successful statement clears the error.
    EXPECT_EQ(database->lastFailure(), db::Failure::Full) << database->lastError();
  }
  EXPECT_TRUE(database->execute("INSERT INTO record (title) VALUES (?)", "第二"));
  // One row, not two: the refused insert left nothing behind.
  EXPECT_EQ(count(*database), 1);
}

TEST_F(DatabaseTest, AReadOnlyOpeningMakesNoFileAndWritesNothing) {
  // An ordinary open would make the missing file; a read-only one has to give null and leave the
  // folder as it was.
  EXPECT_FALSE(db::Database::openReadOnly("missing.sqlite"));
  EXPECT_FALSE(base::files::exists(base::paths::documents() / "missing.sqlite"));
  EXPECT_FALSE(db::Database::openReadOnly("../escape.sqlite"));
  {
    auto database = openRecords();
    ASSERT_TRUE(database->execute("INSERT INTO record (title) VALUES (?)", "第一"));
  }
  auto reader = db::Database::openReadOnly("records.sqlite");
  ASSERT_TRUE(reader);
  EXPECT_EQ(count(*reader), 1);
  EXPECT_FALSE(reader->execute("INSERT INTO record (title) VALUES (?)", "第二"));
  // Counted through a separate connection, so the answer does not depend on what the reader
  // believes it wrote.
  EXPECT_EQ(count(*db::Database::open("records.sqlite")), 1);

  // SQLite opens a file without reading it and finds out at the first access that it is no
  // database. A null here means that the opening has already read the file.
  ASSERT_TRUE(base::files::writeAtomically(base::paths::documents() / "noise.sqlite", std::string(4096, '\x5a')));
  EXPECT_FALSE(db::Database::openReadOnly("noise.sqlite"));
}

TEST_F(DatabaseTest, NamesThatLeaveDocumentsAreRefused) {
  // The absolute name matters because joining it to a folder with std::filesystem drops the
  // folder: documents() / "/tmp/absolute.sqlite" is "/tmp/absolute.sqlite". "sub/inner.sqlite"
  // stays below documents and is refused all the same: a name must be a single file name.
  for (const char* name : {"", ".", "..", "../escape.sqlite", "sub/inner.sqlite", "/tmp/absolute.sqlite"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(db::Database::open(name));
  }
  // The refusal has to come before SQLite is asked to open, which would make the file.
  EXPECT_FALSE(base::files::exists(base::paths::home() / "escape.sqlite"));
}

TEST_F(DatabaseTest, BoundValuesAreStoredAsTheyAreWhateverTheyContain) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  // Each of these would break, or rewrite, a statement built by pasting the value into the text.
  const std::vector<std::string> titles = {
      "张三的病历", "O'Brien",          "'); DROP TABLE record; --",    "\"quoted\" and 'single' and `back`",
      "a ? b ?",    "emoji 😀 and 100%", std::string("nul\0inside", 10),
  };
  for (const auto& title : titles) {
    ASSERT_TRUE(database->execute("INSERT INTO record (title, size) VALUES (?, ?)", title, 7)) << title;
    EXPECT_EQ(database->changes(), 1);
  }
  // The ids follow the order of insertion, so sorting by them lines the rows up with the vector.
  auto rows = database->query("SELECT id, title FROM record ORDER BY id");
  for (const auto& title : titles) {
    ASSERT_TRUE(rows.next());
    // The title with a NUL is built with its length, 3 + 1 + 6 = 10, and compares equal only if
    // both binding and reading go by length; stopping at the NUL would give "nul".
    EXPECT_EQ(rows.text("title"), title);
  }
  EXPECT_FALSE(rows.next());
  EXPECT_TRUE(rows.ok());

  auto found = database->query("SELECT id FROM record WHERE title = ?", {Value("'); DROP TABLE record; --")});
  ASSERT_TRUE(found.next());
  // The DROP TABLE title is the third inserted into a new table, hence id 3. Finding it also shows
  // that a bound value in a WHERE clause is compared as plain text.
  EXPECT_EQ(found.integer("id"), 3);
}

TEST_F(DatabaseTest, ColumnsReadByNameInEveryType) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  // Zero bytes at the start, and at the end, would be lost by any reading that treats the blob as
  // a C string.
  std::vector<std::uint8_t> bytes = {0x00, 0xFF, 0x10, 0x00};
  // 5000000000 is past 4294967295, the largest 32-bit value, so a size narrowed to 32 bits
  // anywhere on the way would come back changed. This call passes the values as one list; the next
  // passes them as separate arguments.
  ASSERT_TRUE(
      database->execute("INSERT INTO record (title, size, progress, data) VALUES (?, ?, ?, ?)",
                        {Value("报告.pdf"), Value(std::int64_t{5000000000}), Value(0.25), Value::binary(bytes)}));
  EXPECT_EQ(database->lastInsertRowId(), 1);
  ASSERT_TRUE(database->execute("INSERT INTO record (title, size, progress, data) VALUES (?, ?, ?, ?)", nullptr, true,
                                Value(), Value()));
  EXPECT_EQ(database->lastInsertRowId(), 2);
  ASSERT_TRUE(database->execute("INSERT INTO record (data) VALUES (?)", Value::binary({})));

  auto rows = database->query("SELECT * FROM record ORDER BY id");
  EXPECT_EQ(rows.columnNames(), (std::vector<std::string>{"id", "title", "size", "progress", "data"}));

  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.text("title"), "报告.pdf");
  EXPECT_EQ(rows.integer("size"), 5000000000);
  EXPECT_EQ(rows.text("size"), "5000000000");
  EXPECT_DOUBLE_EQ(rows.real("progress"), 0.25);
  EXPECT_EQ(rows.blob("data"), bytes);
  EXPECT_FALSE(rows.isNull("title"));
  EXPECT_EQ(rows.value("title"), "报告.pdf");
  EXPECT_EQ(rows.value("size"), 5000000000);
  EXPECT_EQ(rows.value("progress"), 0.25);
  EXPECT_EQ(rows.value("data"), Value::binary(bytes));

  ASSERT_TRUE(rows.next());
  EXPECT_TRUE(rows.isNull("title"));
  // A null reads as the empty value of the type asked for, so a caller that must tell null from ""
  // or 0 has to ask isNull or value.
  EXPECT_EQ(rows.text("title"), "");
  EXPECT_EQ(rows.integer("size"), 1) << "true is bound as 1";
  EXPECT_TRUE(rows.isNull("progress"));
  EXPECT_DOUBLE_EQ(rows.real("progress"), 0.0);
  EXPECT_TRUE(rows.blob("data").empty());
  EXPECT_TRUE(rows.value("data").is_null());

  // A column that is not in the result reads just as a null does. A misspelt name therefore raises
  // no error at the read.
  EXPECT_TRUE(rows.value("no_such_column").is_null());
  EXPECT_EQ(rows.text("no_such_column"), "");
  EXPECT_TRUE(rows.isNull("no_such_column"));

  ASSERT_TRUE(rows.next());
  EXPECT_FALSE(rows.isNull("data")) << "an empty blob is not a null";
  EXPECT_EQ(rows.value("data"), Value::binary({}));

  EXPECT_FALSE(rows.next());
  EXPECT_EQ(rows.text("title"), "") << "after the last row nothing is read";
}

// A reader of many rows looks its columns up once and reads them by position.
TEST_F(DatabaseTest, ColumnsReadByPositionAsByName) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  ASSERT_TRUE(database->execute("INSERT INTO record (title, size) VALUES (?, ?)", "报告.pdf", 42));
  ASSERT_TRUE(database->execute("INSERT INTO record (title, size) VALUES (?, ?)", Value(), 7));

  auto rows = database->query("SELECT size, title AS name FROM record ORDER BY id");
  // The positions can be looked up before the first next(), and they stay good for every row of
  // this result.
  const int size = rows.column("size"), name = rows.column("name");
  EXPECT_EQ(size, 0);
  EXPECT_EQ(name, 1);
  EXPECT_EQ(rows.column("title"), -1) << "only the names of the result";
  EXPECT_EQ(rows.text(name), "") << "before the first row nothing is read";

  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.text(name), "报告.pdf");
  EXPECT_EQ(rows.integer(size), 42);
  EXPECT_EQ(rows.text(size), "42");
  EXPECT_FALSE(rows.isNull(name));
  ASSERT_TRUE(rows.next());
  EXPECT_TRUE(rows.isNull(name)) << "each read is of the current row";
  EXPECT_EQ(rows.text(name), "");
  EXPECT_EQ(rows.integer(size), 7);
  // -1 is what column() gives for an unknown name, so a position used without a check reads as
  // null; 2 is the first position past the two columns.
  for (int outside : {-1, 2, 100}) {
    EXPECT_EQ(rows.text(outside), "");
    EXPECT_EQ(rows.integer(outside), 0);
    EXPECT_TRUE(rows.isNull(outside));
  }
  EXPECT_FALSE(rows.next());
  EXPECT_EQ(rows.integer(size), 0) << "after the last row nothing is read";
}

TEST_F(DatabaseTest, FailuresComeBackAsValuesAndLeaveTheDatabaseUsable) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  // Supplies the constraint that the "once" case below breaks.
  ASSERT_TRUE(database->execute("CREATE UNIQUE INDEX record_title ON record (title)"));
  ASSERT_TRUE(database->execute("INSERT INTO record (title) VALUES (?)", "once"));

  struct Case {
    const char* name;
    std::string sql;
    db::Database::Params params;
  };
  const Case cases[] = {
      {"unknown table", "INSERT INTO recrod VALUES (?)", {Value(1)}},
      {"syntax error", "INSERT INTO record (title) VALUS (?)", {Value(1)}},
      {"script with an error", "INSERT INTO record (title) VALUES ('x'); NONSENSE;", {}},
      {"constraint", "INSERT INTO record (title) VALUES (?)", {Value("once")}},
      {"too few parameters", "INSERT INTO record (title, size) VALUES (?, ?)", {Value("a")}},
      {"too many parameters", "INSERT INTO record (title) VALUES (?)", {Value("a"), Value(2)}},
      {"object parameter", "INSERT INTO record (title) VALUES (?)", {Value{{"a", 1}}}},
      {"array parameter", "INSERT INTO record (title) VALUES (?)", {Value::array({1})}},
  };
  // For a parameter left unbound SQLite would store NULL and report success, so "too few
  // parameters" has to be refused by the wrapper. Objects and arrays have no SQLite type to be
  // bound as.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(database->execute(c.sql, c.params));
    EXPECT_FALSE(database->lastError().empty());
  }

  // A query that cannot be prepared still gives a rows object: empty, not ok, and carrying its own
  // error text. Callers may loop on next() first and ask ok() afterwards.
  auto bad = database->query("SELECT title FROM nowhere");
  EXPECT_FALSE(bad.ok());
  EXPECT_FALSE(bad.error().empty());
  EXPECT_FALSE(bad.next());
  EXPECT_EQ(bad.text("title"), "");

  EXPECT_TRUE(database->execute("INSERT INTO record (title) VALUES (?)", "twice"));
  EXPECT_TRUE(database->lastError().empty()) << "a success clears the last error";
  // The three are "once", "x" from the script and "twice"; a row titled "a" from the cases with a
  // wrong number of values would make it more.
  EXPECT_EQ(count(*database), 3) << "the script's first statement ran before its error, as SQLite does";
}

// An owner handles a file that refuses a statement for what it holds as damage, and a failure
// of the device or of its own parameters otherwise.
TEST_F(DatabaseTest, AFailureTellsWhetherItLayInTheFile) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  ASSERT_TRUE(database->execute("CREATE UNIQUE INDEX record_title ON record (title)"));
  ASSERT_TRUE(database->execute("INSERT INTO record (title) VALUES (?)", "once"));
  auto counted = db::Database::open("counted.sqlite");
  ASSERT_TRUE(counted);
  // AUTOINCREMENT makes SQLite keep its counters in sqlite_sequence, a table with the columns name
  // and seq. The rewritten text, "(name seq)", declares a single column called name of type seq.
  // The schema still parses, so the file opens, but an insert into c cannot use its counter table.
  ASSERT_TRUE(counted->execute("CREATE TABLE c (id INTEGER PRIMARY KEY AUTOINCREMENT, x TEXT); INSERT INTO c (x) "
                               "VALUES ('a'); PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE "
                               "TABLE sqlite_sequence(name seq)' WHERE name = 'sqlite_sequence';"));
  // An open connection keeps the schema it has already parsed; the altered text takes effect for
  // the one opened next.
  counted.reset();
  auto damaged = db::Database::open("counted.sqlite");
  ASSERT_TRUE(damaged);
  auto readOnly = db::Database::openReadOnly("records.sqlite");
  ASSERT_TRUE(readOnly);

  // Each case names the connection it runs on, since the damaged and the read-only file need their
  // own, and inTheFile is the verdict expected.
  struct Case {
    const char* name;
    std::shared_ptr<db::Database> database;
    std::string sql;
    db::Database::Params params;
    bool inTheFile;
  };
  const Case cases[] = {
      {"a damaged schema", damaged, "INSERT INTO c (x) VALUES (?)", {Value("b")}, true},
      {"no such table", database, "INSERT INTO recrod VALUES (?)", {Value(1)}, true},
      {"no such column", database, "INSERT INTO record (titel) VALUES (?)", {Value(1)}, true},
      {"a constraint", database, "INSERT INTO record (title) VALUES (?)", {Value("once")}, true},
      {"no such table in a script", database, "DELETE FROM recrod", {}, true},
      {"a read-only file", readOnly, "INSERT INTO record (title) VALUES (?)", {Value("x")}, false},
      {"too few parameters", database, "INSERT INTO record (title, size) VALUES (?, ?)", {Value("a")}, false},
  };
  // A missing table or column counts as the file's fault, even where the statement is what is
  // misspelt: the file lacks what was asked of it. The verdict is read at once, as it belongs to
  // the latest statement on that connection.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.database->execute(c.sql, c.params));
    EXPECT_EQ(c.database->lastErrorIsInTheFile(), c.inTheFile);
  }
  EXPECT_TRUE(database->execute("INSERT INTO record (title) VALUES (?)", "twice"));
  EXPECT_FALSE(database->lastErrorIsInTheFile()) << "a success clears it";
  EXPECT_FALSE(database->query("SELECT nothing FROM record").ok());
  EXPECT_TRUE(database->lastErrorIsInTheFile()) << "a query too";
}

TEST_F(DatabaseTest, HasTableKnowsTablesByNameOnly) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  // SQLite lists views and indexes beside tables in its schema table, so a lookup by name alone
  // would find these two as well.
  ASSERT_TRUE(database->execute("CREATE VIEW titles AS SELECT title FROM record"));
  ASSERT_TRUE(database->execute("CREATE INDEX record_size ON record (size)"));
  EXPECT_TRUE(database->hasTable("record"));
  EXPECT_TRUE(database->hasTable("RECORD")) << "SQLite's names ignore case";
  // "records" would match a search by prefix, and the last name would match every entry if it were
  // pasted into the query text instead of bound.
  for (const char* name : {"titles", "record_size", "records", "", "record' OR '1'='1"})
    EXPECT_FALSE(database->hasTable(name)) << name;
  EXPECT_TRUE(database->lastError().empty()) << "asking is no failure";
}

TEST_F(DatabaseTest, ChangesCountsTheRowsOfTheLastStatement) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  // The sizes are 0 to 4. The update takes 2, 3 and 4, which is three rows; 0 and 1 keep a null
  // title, and the delete takes those two.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(database->execute("INSERT INTO record (size) VALUES (?)", i));
  ASSERT_TRUE(database->execute("UPDATE record SET title = ? WHERE size >= ?", "big", 2));
  EXPECT_EQ(database->changes(), 3);
  ASSERT_TRUE(database->execute("DELETE FROM record WHERE title IS NULL"));
  EXPECT_EQ(database->changes(), 2);
}

TEST_F(DatabaseTest, TransactionsCommitOrRollBack) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  {
    db::Transaction transaction(*database);
    ASSERT_TRUE(transaction.isActive());
    database->execute("INSERT INTO record (title) VALUES (?)", "kept");
    EXPECT_TRUE(transaction.commit());
    EXPECT_FALSE(transaction.isActive());
  }
  EXPECT_EQ(count(*database), 1);

  {
    // The scope ends without a commit, and the destructor is what rolls the changes back.
    db::Transaction transaction(*database);
    ASSERT_TRUE(transaction.isActive());
    database->execute("INSERT INTO record (title) VALUES (?)", "dropped");
    database->execute("DELETE FROM record WHERE title = ?", "kept");
    EXPECT_EQ(count(*database), 1) << "the transaction sees its own changes";
  }
  EXPECT_EQ(count(*database), 1);
  // One row went in and one went out, so the count is 1 with or without the rollback. The title is
  // what tells them apart.
  auto rows = database->query("SELECT title FROM record");
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.text("title"), "kept");

  {
    db::Transaction outer(*database);
    db::Transaction inner(*database);
    EXPECT_TRUE(outer.isActive());
    EXPECT_FALSE(inner.isActive()) << "SQLite does not nest transactions";
    // The inner commit must do nothing to the connection. A COMMIT sent from here would end the
    // outer transaction, and the outer commit below would then fail.
    EXPECT_FALSE(inner.commit());
    database->execute("INSERT INTO record (title) VALUES (?)", "outer");
    EXPECT_TRUE(outer.commit());
  }
  EXPECT_EQ(count(*database), 2);
}

TEST_F(DatabaseTest, ACorruptFileOpensAsAnError) {
  auto path = base::paths::documents() / "Article.sqlite";
  ASSERT_TRUE(base::files::writeAtomically(path, std::string(4096, 'x')));
  EXPECT_FALSE(db::Database::open("Article.sqlite"));

  // A database whose table pages were overwritten opens (its schema page is intact);
  // reading the damaged rows fails as a value.
  auto damagedPath = sandbox.home() / "damaged.sqlite";
  {
    auto database = db::Database::openAtPath(damagedPath);
    ASSERT_TRUE(database);
    // The page size has to be set before the first table is written; after that SQLite keeps the
    // size the file has. The offsets below count on 4096.
    ASSERT_TRUE(database->execute("PRAGMA page_size = 4096; CREATE TABLE t (x TEXT)"));
    db::Transaction transaction(*database);
    // 200 rows of 500 letters come to about 100 KB, far more than two pages hold, so most of the
    // rows lie in the part overwritten below.
    for (int i = 0; i < 200; ++i) database->execute("INSERT INTO t VALUES (?)", std::string(500, 'a'));
    ASSERT_TRUE(transaction.commit());
  }
  auto bytes = base::files::read(damagedPath);
  ASSERT_TRUE(bytes);
  // Counts bytes, not pages: the first 8192 bytes are pages 1 and 2, and page 1 holds the header
  // and the schema.
  constexpr std::size_t kKeptPages = 2 * 4096;
  ASSERT_GT(bytes->size(), kKeptPages);
  // The length stays the same, so the damage lies in the content of the pages and not in a file
  // cut short.
  ASSERT_TRUE(base::files::writeAtomically(
      damagedPath, bytes->substr(0, kKeptPages) + std::string(bytes->size() - kKeptPages, 'x')));
  auto damaged = db::Database::openAtPath(damagedPath);
  ASSERT_TRUE(damaged);
  auto rows = damaged->query("SELECT x FROM t");
  int read = 0;
  while (rows.next()) ++read;
  // next() gives false at the end of the rows and on an error alike; ok() is what tells a finished
  // reading from a broken one.
  EXPECT_FALSE(rows.ok());
  EXPECT_LT(read, 200);

  // Once the bad file is replaced, the same name opens again.
  ASSERT_TRUE(base::files::remove(path));
  EXPECT_TRUE(db::Database::open("Article.sqlite"));
}

TEST_F(DatabaseTest, AMissingFolderOpensAsAnError) {
  // SQLite makes a missing file but not the folders above it.
  EXPECT_FALSE(db::Database::openAtPath(sandbox.home() / "no" / "such" / "folder.sqlite"));
}

// A statement run again (a row after row) is kept ready rather than parsed again: each run
// gets its own values, whatever the run before it did, and a kept statement holds nothing of
// the file.
TEST_F(DatabaseTest, AStatementRunAgainRunsWithItsOwnValues) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  // One string serves every insert below, the one after the table is made anew included, so that
  // all of them are runs of the same statement.
  const std::string insert = "INSERT INTO record (title, size) VALUES (?, ?)";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(database->execute(insert, "row " + std::to_string(i), i));
  EXPECT_FALSE(database->execute(insert, db::Database::Params{Value("short of a value")}))
      << "a run short of its values binds nothing";
  ASSERT_TRUE(database->execute(insert, db::Database::Params{Value("after"), Value(nullptr)}))
      << "nor does the one after it keep the values before";

  // IS compares like = but also treats null as a value. With 1 and "after", the first half finds
  // "row 1" by its size and the second finds "after", whose size is null.
  const std::string select = "SELECT title, size FROM record WHERE size IS ? OR title = ? ORDER BY id";
  std::vector<std::string> titles;
  for (auto rows = database->query(select, 1, "after"); rows.next();) titles.push_back(rows.text("title"));
  EXPECT_EQ(titles, (std::vector<std::string>{"row 1", "after"}));

  // Left after its first row, then asked again from its start; two of the same at once.
  {
    auto rows = database->query("SELECT title FROM record ORDER BY id");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.text("title"), "row 0");
  }
  {
    // A prepared SQLite statement has one position. If both results shared one, the steps of the
    // first would move the second along, which must still be at "row 0".
    auto first = database->query("SELECT title FROM record ORDER BY id");
    auto second = database->query("SELECT title FROM record ORDER BY id");
    ASSERT_TRUE(first.next());
    ASSERT_TRUE(first.next());
    ASSERT_TRUE(second.next());
    EXPECT_EQ(first.text("title"), "row 1");
    EXPECT_EQ(second.text("title"), "row 0");
  }

  // The table made anew under the kept statements: they run on what it is now.
  ASSERT_TRUE(database->execute("DROP TABLE record"));
  ASSERT_TRUE(database->execute("CREATE TABLE record (id INTEGER PRIMARY KEY, title TEXT, size INTEGER, note TEXT)"));
  ASSERT_TRUE(database->execute(insert, "anew", 7));
  auto anew = database->query(select, 7, "");
  ASSERT_TRUE(anew.next());
  EXPECT_EQ(anew.text("title"), "anew");
  EXPECT_FALSE(anew.next());
}

TEST_F(DatabaseTest, AStatementLeftHalfReadHoldsNoLockOnTheFile) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(database->execute("INSERT INTO record (title) VALUES (?)", i));
  {
    // Two of the three rows are still unread when the scope ends. A statement left unfinished
    // would keep its shared lock, and the other connection could not commit its insert.
    auto rows = database->query("SELECT title FROM record");
    ASSERT_TRUE(rows.next());
  }
  // Another program writes the file meanwhile.
  auto other = db::Database::open("records.sqlite");
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->execute("INSERT INTO record (title) VALUES (?)", "from elsewhere")) << other->lastError();
  // The three rows and the one from the other connection, seen through the connection that left
  // its reading half done.
  EXPECT_EQ(count(*database), 4);
}

TEST_F(DatabaseTest, RowsKeepTheirDatabaseAlive) {
  auto database = openRecords();
  ASSERT_TRUE(database);
  ASSERT_TRUE(database->execute("INSERT INTO record (title) VALUES (?)", "still here"));
  auto rows = database->query("SELECT title FROM record");
  // Lets go of the test's own handle before the first row is fetched, so the rows must share
  // ownership of the connection to read at all.
  database.reset();
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.text("title"), "still here");
}

}  // namespace
