#include "db/Transaction.h"

#include "db/Database.h"

namespace db {

Transaction::Transaction(Database& database) : database_(database) { active_ = database_.execute("BEGIN"); }

Transaction::~Transaction() {
  if (active_) rollback();
}

bool Transaction::commit() {
  if (!active_) return false;
  if (!database_.execute("COMMIT")) {
    // The rollback that follows may succeed: what the commit met stays the failure told.
    const Failure failure = database_.lastFailure_;
    const std::string error = database_.lastError_;
    rollback();
    database_.lastFailure_ = failure;
    database_.lastError_ = error;
    return false;
  }
  active_ = false;
  return true;
}

void Transaction::rollback() {
  active_ = false;
  // SQLite may already have rolled back by itself after some errors (a full disk).
  if (database_.inTransaction()) database_.execute("ROLLBACK");
}

}  // namespace db
