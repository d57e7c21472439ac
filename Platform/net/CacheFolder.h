#pragma once
// The disk tier of a cache: one file a key (a SHA-256 in hex) in a folder under Library/Caches/,
// held under a capacity in bytes. An index of the entries in the order of their last use, with
// their running total, is read from the folder once; a write that would pass the capacity
// removes the least recently used first, down to a lower mark, so that trims come in batches and
// never need the folder read again. A read is a use: it moves the entry to the newest end and
// marks the file's time, so a later start finds the same order. Files the cache did not name
// are not its own. Used on the main thread.

#include <cstdint>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace net {

class CacheFolder {
 public:
  // Past `capacity` bytes, entries go until at most `trimmedTo` are left with the new one.
  CacheFolder(std::filesystem::path folder, std::uint64_t capacity, std::uint64_t trimmedTo);

  // The bytes kept under `key`, if any; an entry whose file is gone or does not read is forgotten.
  std::optional<std::string> read(const std::string& key);
  // Keeps `bytes` under `key`, replacing what it held. False when they are not kept: larger than
  // the capacity (nothing else goes for them), or the write failed.
  bool write(const std::string& key, std::string_view bytes);
  void remove(const std::string& key);
  // Removes every entry it keeps; other files in the folder stay.
  void removeAll();
  // Removes the folder with all it holds and makes it again, empty; true when nothing was left in
  // it. The index is read again at the next use, from what is left.
  bool removeFolder();
  void setCapacity(std::uint64_t capacity, std::uint64_t trimmedTo);

  bool contains(const std::string& key);
  std::uint64_t usage();
  std::uint64_t capacity() const { return capacity_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  struct Entry {
    std::uint64_t size = 0;
    std::list<std::string>::iterator order;
  };

  // Reads the index from the folder when it was not read yet, or when the folder is gone (removed
  // whole by another hand): what is in it now, oldest use first.
  void load();
  void trimTo(std::uint64_t bytes);
  void forget(const std::string& key);

  std::filesystem::path folder_;
  std::uint64_t capacity_;
  std::uint64_t trimmedTo_;
  bool loaded_ = false;
  std::list<std::string> order_;  // least recently used first
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t usage_ = 0;
};

}  // namespace net
