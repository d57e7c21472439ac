#include "db/Database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Storage.h"
#include "db/StorageLayer.h"

namespace db {

namespace {

// A name in Documents may not reach outside it.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Binds every parameter by position; an empty text when all were bound, else why not.
std::string bindAll(SQLite::Statement& statement, const Database::Params& params) {
  int expected = statement.getBindParameterCount();
  if (static_cast<std::size_t>(expected) != params.size()) {
    return "the statement takes " + std::to_string(expected) + " parameters, " + std::to_string(params.size()) +
           " given";
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const base::Value& p = params[i];
    int index = static_cast<int>(i) + 1;
    switch (p.type()) {
      case base::Value::value_t::null:
        statement.bind(index);
        break;
      case base::Value::value_t::boolean:
        statement.bind(index, static_cast<std::int64_t>(p.get<bool>() ? 1 : 0));
        break;
      case base::Value::value_t::number_integer:
        statement.bind(index, p.get<std::int64_t>());
        break;
      case base::Value::value_t::number_unsigned: {
        auto number = p.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
          return "parameter " + std::to_string(index) + " is too large";
        statement.bind(index, static_cast<std::int64_t>(number));
        break;
      }
      case base::Value::value_t::number_float:
        statement.bind(index, p.get<double>());
        break;
      case base::Value::value_t::string:
        statement.bind(index, p.get_ref<const std::string&>());
        break;
      case base::Value::value_t::binary: {
        // SQLite binds a null pointer as NULL, so an empty blob needs an address of its own.
        static const std::uint8_t empty = 0;
        const auto& bytes = p.get_binary();
        statement.bind(index, bytes.empty() ? &empty : bytes.data(), static_cast<int>(bytes.size()));
        break;
      }
      default:
        return "parameter " + std::to_string(index) + " is an object or an array";
    }
  }
  return {};
}

}  // namespace

struct Connection {
  std::unique_ptr<SQLite::Database> database;
  int folder = -1;
  // Why it only reads: None for one that writes.
  Failure readOnlyFor = Failure::None;
};

std::shared_ptr<Database> Database::open(const std::string& name) {
  if (!isPlainFileName(name)) {
    base::logError() << "db: refused database name \"" << name << "\"";
    return nullptr;
  }
  return openAtPath(base::paths::documents() / name);
}

namespace {

// Statements kept ready: more than a store runs in turn in one of its operations (a batch's
// look-up, its write and its count), few enough that looking through them costs nothing.
constexpr std::size_t kKeptStatements = 16;

// How long a statement waits for another connection's lock before it counts as busy: long
// enough for another program's short write, short enough that a start is not held up.
constexpr int kBusyTimeoutMilliseconds = 1000;

}  // namespace

Failure failureOfSystemError(int errnum) {
  switch (base::storage::writeFaultOf(errnum)) {
    case base::storage::WriteFault::NoRoom:
      return Failure::Full;
    case base::storage::WriteFault::Lasting:
      return Failure::Lasting;
    case base::storage::WriteFault::NotNow:
      break;
  }
  return Failure::NotNow;
}

namespace {

// What SQLite's result code, and the system's error behind an I/O error, say of the store.
Failure failureOf(int code, int systemError) {
  switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return Failure::None;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
      return Failure::InTheFile;
    case SQLITE_FULL:
      return Failure::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return Failure::Lasting;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      // A journal or its index that cannot grow on a full device, or a file past the process's
      // size limit, is an I/O error to SQLite; so is a read-only file system.
      return systemError == 0 ? Failure::NotNow : failureOfSystemError(systemError);
    case SQLITE_RANGE:
    case SQLITE_TOOBIG:
      return Failure::OfTheCall;
    default:
      return Failure::NotNow;
  }
}

// How a connection reaches its store: as asked; holding its locks alone, which keeps a WAL's
// index in the connection's own memory (SQLite's locking_mode EXCLUSIVE, set before the first
// read opens the WAL); or as a file nobody changes (SQLite's immutable), read with no lock,
// journal or index.
enum class Reach { AsAsked, Alone, AsItStands };

// `name` as the path of a URI: the three characters a URI's path gives another meaning escaped.
std::string uriPath(const std::string& name) {
  std::string out;
  for (const char c : name) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[static_cast<unsigned char>(c) >> 4];
      out += hex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// A connection to the store at `path`, with the folder it was opened under, or null (logged).
// SQLite opens the store under its folder as the write rule reaches it, held open for as long as
// the connection lives, told to follow no link: a store that is a link is no store of ours, and
// a link swapped onto the way after the folder was reached leads nowhere.
Connection connect(const std::filesystem::path& path, int flags, Failure& why, Reach reach = Reach::AsAsked) {
  why = Failure::NotNow;
  Connection opened{nullptr, base::files::openHolderFolder(path)};
  if (opened.folder < 0) {
    why = failureOfSystemError(errno);
    base::logError() << "db: cannot reach " << path.string();
    return {};
  }
  // Through the layer that lets the storage fill (StorageLayer.h).
  storage_layer::install();
  storage_layer::forgetLastSystemError();
  std::string name = storage_layer::nameInFolder(opened.folder, path.filename().string());
  if (reach == Reach::AsItStands) {
    name = "file:" + uriPath(name) + "?immutable=1";
    flags |= SQLITE_OPEN_URI;
  }
  try {
    opened.database = std::make_unique<SQLite::Database>(name, flags | SQLITE_OPEN_NOFOLLOW);
    opened.database->setBusyTimeout(kBusyTimeoutMilliseconds);
    if (reach == Reach::Alone) opened.database->tryExec("PRAGMA locking_mode = EXCLUSIVE");
    // Opening is lazy: reading the schema is what finds a file that is not a database.
    int status = opened.database->tryExec("SELECT count(*) FROM sqlite_master");
    if (status != SQLITE_OK) {
      why = failureOf(status, sqlite3_system_errno(opened.database->getHandle()));
      base::logError() << "db: " << path.string() << " is not usable"
                       << (why == Failure::InTheFile ? "" : " now") << ": " << opened.database->getErrorMsg();
      opened.database.reset();
    } else {
      why = Failure::None;
      // A commit lasts a power cut: a rollback journal's removal, which commits, is synced into
      // its folder too (SQLite's EXTRA); a store in WAL mode syncs its log at each commit.
      opened.database->tryExec("PRAGMA synchronous = EXTRA");
      // SQLite opens read-only, by itself, a store asked to write whose file takes no write: for
      // what the layer met, or a state that lasts.
      if ((flags & SQLITE_OPEN_READWRITE) && sqlite3_db_readonly(opened.database->getHandle(), "main") == 1) {
        const int refused = storage_layer::lastSystemError();
        opened.readOnlyFor = refused != 0 ? failureOfSystemError(refused) : Failure::Lasting;
      }
    }
  } catch (const SQLite::Exception& e) {
    why = failureOf(e.getErrorCode(), storage_layer::lastSystemError());
    base::logError() << "db: cannot open " << path.string() << ": " << e.what();
  } catch (const std::exception& e) {
    base::logError() << "db: cannot open " << path.string() << ": " << e.what();
  }
  if (!opened.database) {
    ::close(opened.folder);
    return {};
  }
  return opened;
}

// A connection that reads the store at `path` as it stands (Database::openToRead): one that
// writes where the storage lets it, else one that only reads, for `refused`.
Connection connectToRead(const std::filesystem::path& path, Failure refused, Failure& why) {
  const int kReading = SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX;
  std::filesystem::path wal = path;
  wal += "-wal";
  Connection opened;
  if (base::files::size(wal) == 0) {
    opened = connect(path, kReading, why, Reach::AsItStands);
  } else {
    opened = connect(path, SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX, why, Reach::Alone);
    if (opened.database) return opened;
    opened = connect(path, kReading, why);
  }
  opened.readOnlyFor = refused;
  return opened;
}

}  // namespace

std::shared_ptr<Database> Database::openAtPath(const std::filesystem::path& path) {
  Failure why;
  return openAtPath(path, why);
}

std::shared_ptr<Database> Database::openAtPath(const std::filesystem::path& path, Failure& why) {
  // SQLite would make the file with the umask's rights, and its journals take the file's. A store
  // there already, a file of its own, is opened whatever its folder takes now: SQLite opens one
  // that takes no write to read it, and reading needs no write.
  if (!base::files::createPrivateFile(path)) {
    const int failure = errno;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
      why = failureOfSystemError(failure);
      base::logError() << "db: cannot create " << path.string();
      return nullptr;
    }
  }
  // One thread at a time uses a connection (its owner serializes it), so SQLite's own lock
  // around every call, each column read included, is left out.
  auto connection = connect(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX, why);
  return connection.database ? std::shared_ptr<Database>(new Database(path, std::move(connection))) : nullptr;
}

std::shared_ptr<Database> Database::openExistingAtPath(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return nullptr;
  Failure why;
  auto connection = connect(path, SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX, why);
  return connection.database ? std::shared_ptr<Database>(new Database(path, std::move(connection))) : nullptr;
}

std::shared_ptr<Database> Database::openReadOnly(const std::string& name) {
  if (!isPlainFileName(name)) {
    base::logError() << "db: refused database name \"" << name << "\"";
    return nullptr;
  }
  const std::filesystem::path path = base::paths::documents() / name;
  Failure why;
  auto connection = connect(path, SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX, why);
  return connection.database ? std::shared_ptr<Database>(new Database(path, std::move(connection))) : nullptr;
}

std::shared_ptr<Database> Database::openToRead(const std::filesystem::path& path, Failure refused, Failure& why) {
  auto connection = connectToRead(path, refused, why);
  if (!connection.database) return nullptr;
  base::logWarning() << "db: " << path.string() << " takes no write now; it is read as it stands";
  return std::shared_ptr<Database>(new Database(path, std::move(connection)));
}

bool Database::reopenToWrite(Failure& why) {
  why = Failure::None;
  if (readOnlyFor_ == Failure::None) return true;
  // The connection that reads goes first: a second one of this process would share what it holds
  // of the store (a WAL's index opened read-only), and so write nothing either.
  adopt({nullptr, -1, readOnlyFor_});
  Connection writing = connect(path_, SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX, why);
  if (writing.database) {
    why = writing.readOnlyFor;
    adopt(std::move(writing));
    return why == Failure::None;
  }
  Failure reading = Failure::None;
  adopt(connectToRead(path_, why, reading));
  return false;
}

Database::Database(std::filesystem::path path, Connection connection) : path_(std::move(path)), folder_(-1) {
  adopt(std::move(connection));
}

Database::~Database() { adopt({}); }

void Database::adopt(Connection connection) {
  // A statement kept open would keep the connection from closing.
  kept_.clear();
  // The connection names its files under the folder: it goes first.
  connection_.reset();
  if (folder_ >= 0) ::close(folder_);
  connection_ = std::move(connection.database);
  folder_ = connection.folder;
  readOnlyFor_ = connection.readOnlyFor;
}

bool Database::closed(const std::string& sql) {
  lastError_ = "the store could not be opened again";
  lastFailure_ = readOnlyFor_ == Failure::None ? Failure::NotNow : readOnlyFor_;
  base::logError() << "db: " << path_.filename().string() << ": " << lastError_ << ", in: " << sql;
  return false;
}

void Database::fail(const std::string& sql, const std::string& error, int code) {
  failedStep(error, code);
  // The statement text holds no values (they are bound), so it is safe to log.
  base::logError() << "db: " << path_.filename().string() << ": " << error << " in: " << sql;
}

void Database::failedStep(const std::string& error, int code) {
  lastError_ = error;
  // A write to a connection that only reads fails for what kept it from writing.
  if ((code & 0xff) == SQLITE_READONLY && readOnlyFor_ != Failure::None) {
    lastFailure_ = readOnlyFor_;
    return;
  }
  // SQLite keeps the system's error of some failures only (not a WAL's failed commit): the
  // layer's, met since the statement began, stands in for it.
  const int systemError = connection_ ? sqlite3_system_errno(connection_->getHandle()) : 0;
  lastFailure_ =
      code == 0 ? Failure::OfTheCall : failureOf(code, systemError != 0 ? systemError : storage_layer::lastSystemError());
}

void Database::succeeded() {
  lastError_.clear();
  lastFailure_ = Failure::None;
  storage_layer::forgetLastSystemError();
}

bool Database::execute(const std::string& sql, const Params& params) {
  succeeded();
  if (!connection_) return closed(sql);
  if (params.empty()) {
    if (const int status = connection_->tryExec(sql); status != SQLITE_OK) {
      fail(sql, connection_->getErrorMsg(), status);
      return false;
    }
    return true;
  }
  try {
    auto statement = prepared(sql);
    if (std::string error = bindAll(*statement, params); !error.empty()) {
      fail(sql, error);
      keep(std::move(statement));
      return false;
    }
    while (statement->executeStep()) {
    }
    keep(std::move(statement));
    return true;
  } catch (const SQLite::Exception& e) {
    fail(sql, e.what(), e.getErrorCode());
    return false;
  } catch (const std::exception& e) {
    fail(sql, e.what());
    return false;
  }
}

bool Database::hasTable(const std::string& name) {
  return query("select 1 from sqlite_master where type = 'table' and name = ? collate nocase", name).next();
}

Rows Database::query(const std::string& sql, const Params& params) {
  succeeded();
  if (!connection_) {
    closed(sql);
    return Rows(shared_from_this(), nullptr, lastError_);
  }
  try {
    auto statement = prepared(sql);
    if (std::string error = bindAll(*statement, params); !error.empty()) {
      fail(sql, error);
      keep(std::move(statement));
      return Rows(shared_from_this(), nullptr, error);
    }
    return Rows(shared_from_this(), std::move(statement), {});
  } catch (const SQLite::Exception& e) {
    fail(sql, e.what(), e.getErrorCode());
    return Rows(shared_from_this(), nullptr, e.what());
  } catch (const std::exception& e) {
    fail(sql, e.what());
    return Rows(shared_from_this(), nullptr, e.what());
  }
}

std::unique_ptr<SQLite::Statement> Database::prepared(const std::string& sql) {
  const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const auto& kept) { return kept->getQuery() == sql; });
  if (found == kept_.end()) return std::make_unique<SQLite::Statement>(*connection_, sql);
  auto statement = std::move(*found);
  kept_.erase(found);
  return statement;
}

void Database::keep(std::unique_ptr<SQLite::Statement> statement) {
  // Reset, it holds no lock on the file; its values go, however large.
  if (statement->tryReset() != SQLITE_OK) return;
  statement->clearBindings();
  kept_.insert(kept_.begin(), std::move(statement));
  if (kept_.size() > kKeptStatements) kept_.pop_back();
}

std::int64_t Database::lastInsertRowId() const { return connection_ ? connection_->getLastInsertRowid() : 0; }

int Database::changes() const { return connection_ ? connection_->getChanges() : 0; }

bool Database::inTransaction() const { return connection_ && sqlite3_get_autocommit(connection_->getHandle()) == 0; }

}  // namespace db
