#pragma once
// Makes every SQLite store of the process fail as a full or failing device would, for the life
// of the scope: SQLite's default file layer is wrapped so that, while a failure is set, writes
// (and the growth of a WAL's shared index) fail with "database or disk is full" and ENOSPC, or
// reads and writes with a disk I/O error and EIO. Connections opened before the scope keep the
// real layer.

#include <memory>

struct sqlite3_vfs;

namespace testing_support {

class FailingStorage {
 public:
  enum class Fault { None, Full, IoError };

  FailingStorage();
  ~FailingStorage();
  FailingStorage(const FailingStorage&) = delete;
  FailingStorage& operator=(const FailingStorage&) = delete;

  void set(Fault fault);

 private:
  sqlite3_vfs* real_ = nullptr;
  std::unique_ptr<sqlite3_vfs> shim_;
};

}  // namespace testing_support
