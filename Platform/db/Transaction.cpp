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
    rollback();
    return false;
  }
  active_ = false;
  return true;
}

void Transaction::rollback() {
  active_ = false;
  // The rollback that follows a failed statement or commit may succeed: what the failure met
  // stays the failure told, for the owner that asks after the transaction has ended.
  const Failure failure = database_.lastFailure_;
  const std::string error = database_.lastError_;
  // SQLite may already have rolled back by itself after some errors (a full disk).
  if (database_.inTransaction()) database_.execute("ROLLBACK");
  if (failure == Failure::None) return;
  database_.lastFailure_ = failure;
  database_.lastError_ = error;
}

}  // namespace db
