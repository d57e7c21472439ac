#pragma once
// Makes the SQLite stores opened in the scope fail as a full or failing device would, for the
// life of the scope, through the stores' file layer (db/StorageLayer.h): while a failure is set,
// writes (and the growth of a WAL's shared index) fail with "database or disk is full" and
// ENOSPC, or reads and writes with a disk I/O error and EIO. Connections opened before the scope
// go on as the device lets them.

namespace testing_support {

class FailingStorage {
 public:
  enum class Fault { None, Full, IoError };

  FailingStorage();
  ~FailingStorage();
  FailingStorage(const FailingStorage&) = delete;
  FailingStorage& operator=(const FailingStorage&) = delete;

  void set(Fault fault);
};

}  // namespace testing_support
