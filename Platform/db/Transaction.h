#pragma once
// Groups statements so they take effect together: commit() keeps them, and a
// transaction destroyed without a commit rolls them back. The database's last failure stays
// the one that ended it (a statement's, or the commit's) through the rollback.

namespace db {

class Database;

class Transaction {
 public:
  // Begins a transaction; isActive() is false when it could not begin (one is already open).
  explicit Transaction(Database& database);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool isActive() const { return active_; }
  // Keeps the changes; false (and rolled back) when the commit fails.
  bool commit();

 private:
  void rollback();

  Database& database_;
  bool active_ = false;
};

}  // namespace db
