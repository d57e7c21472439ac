#pragma once
// One SQLite database file, by default in the sandbox's Documents folder. Values
// reach SQL only as bound parameters; a failure comes back as false or as rows
// carrying an error, is logged, and never throws. A statement run again (the same text,
// a row after row) is parsed once and kept ready. One thread at a time uses a database
// and its rows, their ending included: an owner shared between threads holds its own
// lock around them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "db/Rows.h"

namespace SQLite {
class Database;
}

namespace db {

struct Connection;

// What a failure says of a store: nothing failed; damage in the file itself (damaged pages or
// schema, a table that cannot run the statement or refuses its row); the storage is full; a state
// of the device that stays until someone changes it (a read-only file system or file, rights
// refused, a name past the system's limit, a link in the way); a state of the device or the
// connection that may pass (busy, locked, an I/O error, a file that cannot be opened now, out of
// memory); or the caller's own parameters that do not fit.
enum class Failure { None, InTheFile, Full, Lasting, NotNow, OfTheCall };

// What a file of a store that could not be made, reached or written says, by the system's error
// number (base/Storage.h, writeFaultOf): Full, Lasting or NotNow.
Failure failureOfSystemError(int errnum);

class Database : public std::enable_shared_from_this<Database> {
 public:
  // Parameters bound by position to the "?" placeholders: null, booleans (as 0/1),
  // integers, doubles, texts and binary values (Value::binary) as blobs.
  using Params = std::vector<base::Value>;

  // Opens or creates `name`, a plain file name, in Documents. Null when the name is
  // not a plain file name or the file cannot be opened or is not a database. A store is
  // opened only as a file of its own, reached by the home's write rule (base/Files.h): one
  // that is a link, or a file with other names, is not opened.
  static std::shared_ptr<Database> open(const std::string& name);
  static std::shared_ptr<Database> openAtPath(const std::filesystem::path& path);
  // The same, telling why it failed: what the file holds, or a state that may pass (a file
  // that cannot be made or opened now counts as such).
  static std::shared_ptr<Database> openAtPath(const std::filesystem::path& path, Failure& why);
  // The same for a store that is there already: a missing file is not made (nothing is
  // logged), so a later use of a store whose making failed for want of room leaves no empty file
  // that is no store.
  static std::shared_ptr<Database> openExistingAtPath(const std::filesystem::path& path);
  // Opens `name` in Documents for reading only: a missing file is not made, and nothing
  // written through the connection reaches the file. Null as open() gives it.
  static std::shared_ptr<Database> openReadOnly(const std::string& name);
  // The store at `path` as it stands, to read what it holds while the storage takes no write
  // (`refused`, what opening it to write met: Full or Lasting). A store in WAL mode is read by
  // connections that share an index of its WAL in a file beside it, which needs room and a write
  // (SQLite's WAL notes): a store with no pages in its WAL (a close removes it) is read as it
  // stands, as a file nobody changes (immutable); one whose WAL holds pages (a process ended with
  // it open) by a connection that holds its locks alone, which keeps that index in its own memory
  // and writes once there is room, else read-only through the index left beside it. Null when none
  // opens; `why` then says why.
  static std::shared_ptr<Database> openToRead(const std::filesystem::path& path, Failure refused, Failure& why);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs one statement with `params` bound to it. Without parameters the text may
  // hold several statements (a schema), run in turn.
  bool execute(const std::string& sql, const Params& params = {});
  template <typename... Args>
  bool execute(const std::string& sql, const Args&... params) {
    return execute(sql, Params{base::Value(params)...});
  }

  // Runs one query; step through the result with Rows::next().
  Rows query(const std::string& sql, const Params& params = {});
  template <typename... Args>
  Rows query(const std::string& sql, const Args&... params) {
    return query(sql, Params{base::Value(params)...});
  }

  // Whether the database holds a table of that name (SQLite's names ignore ASCII case).
  bool hasTable(const std::string& name);

  std::int64_t lastInsertRowId() const;
  // Rows changed by the last INSERT, UPDATE or DELETE.
  int changes() const;
  // The error of the last execute() or query() that failed; empty after one that succeeded.
  const std::string& lastError() const { return lastError_; }
  // What the last failure of execute(), query() or a step through its rows says; None after
  // one that succeeded.
  Failure lastFailure() const { return lastFailure_; }
  // The same for a step that failed while SQLite's last call said nothing (a commit rolled back,
  // a rollback that went): a state that may pass.
  Failure lastFailureOrNotNow() const { return lastFailure_ == Failure::None ? Failure::NotNow : lastFailure_; }
  // Whether the last failure came from what the file holds: damaged pages or schema, a table
  // that cannot run the statement (no such table or column) or refuses its row (a constraint).
  // Not so for a failure of the device or the connection (disk full, read-only, locked, out of
  // memory), which may pass, nor for parameters that do not fit the statement.
  bool lastErrorIsInTheFile() const { return lastFailure_ == Failure::InTheFile; }
  const std::filesystem::path& path() const { return path_; }
  // Why the connection only reads (opened by openToRead, or opened read-only by SQLite where the
  // file takes no write): Full, Lasting or NotNow; None for one that writes.
  Failure readOnlyFor() const { return readOnlyFor_; }
  // For a connection that only reads: the store opened to write in its place, once the storage
  // takes writes again; until then it reads on as it did (and when not even that opens now, every
  // call fails as the storage's). Whether it now writes; `why` hears why not.
  bool reopenToWrite(Failure& why);

 private:
  friend class Rows;
  friend class Transaction;
  Database(std::filesystem::path path, Connection connection);
  // Takes `connection` in place of the one it has, if any.
  void adopt(Connection connection);
  // A call while no connection could be opened again (reopenToWrite): the storage's failure.
  bool closed(const std::string& sql);
  bool inTransaction() const;
  // Keeps the failure (SQLite's result code, 0 for the caller's own) and logs it.
  void fail(const std::string& sql, const std::string& error, int code = 0);
  // Keeps the failure of a step through rows, which logs its own.
  void failedStep(const std::string& error, int code);
  void succeeded();
  // The statement of that text ready to run: one kept from before, else prepared now (which
  // may throw). Kept again once run or read through, reset and its values let go.
  std::unique_ptr<SQLite::Statement> prepared(const std::string& sql);
  void keep(std::unique_ptr<SQLite::Statement> statement);

  std::filesystem::path path_;
  std::unique_ptr<SQLite::Database> connection_;
  // The statements kept, the latest used first; ended before the connection.
  std::vector<std::unique_ptr<SQLite::Statement>> kept_;
  // The folder the connection opened its files under, open while it lives.
  int folder_;
  std::string lastError_;
  Failure lastFailure_ = Failure::None;
  Failure readOnlyFor_ = Failure::None;
};

}  // namespace db
