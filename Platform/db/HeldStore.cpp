#include "db/HeldStore.h"

#include <sqlite3.h>

#include "db/StorageLayer.h"

namespace db {

namespace {

// Long enough for the store's own short write to end, as another program would wait.
constexpr int kWaitMilliseconds = 2000;

}  // namespace

HeldStore::HeldStore(const std::filesystem::path& path) {
  storage_layer::install();
  if (sqlite3_open_v2(path.c_str(), &connection_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    error_ = connection_ ? sqlite3_errmsg(connection_) : "cannot open";
    return;
  }
  sqlite3_busy_timeout(connection_, kWaitMilliseconds);
  // The schema is read first: a file that is no database is no store to hold.
  held_ = sqlite3_exec(connection_, "SELECT count(*) FROM sqlite_master; BEGIN EXCLUSIVE", nullptr, nullptr,
                       nullptr) == SQLITE_OK;
  if (!held_) error_ = sqlite3_errmsg(connection_);
}

HeldStore::~HeldStore() {
  if (held_) sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(connection_);
}

}  // namespace db
