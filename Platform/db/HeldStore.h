#pragma once
// A second connection to a store that holds its exclusive lock for as long as it lives: what
// another program that writes to the store does (a backup, a second copy of the application).
// The store's own connections meet a busy store meanwhile, and find it free once it lets go.

#include <filesystem>
#include <string>

struct sqlite3;

namespace db {

class HeldStore {
 public:
  // Opens the store at `path` (never making one) and takes its exclusive lock, waiting a moment
  // for a writer that holds it now.
  explicit HeldStore(const std::filesystem::path& path);
  // Lets go: what the store's own connections wait for can be written.
  ~HeldStore();
  HeldStore(const HeldStore&) = delete;
  HeldStore& operator=(const HeldStore&) = delete;

  // Whether the lock is held; when not, why.
  bool held() const { return held_; }
  const std::string& error() const { return error_; }

 private:
  sqlite3* connection_ = nullptr;
  bool held_ = false;
  std::string error_;
};

}  // namespace db
