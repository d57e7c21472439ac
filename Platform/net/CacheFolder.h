#pragma once
// The disk tier of a cache: one file a key (a SHA-256 in hex) in a folder under Library/Caches/,
// held under a capacity in bytes. An index of the entries in the order of their last use, with
// their sizes and running total, is read once, when a write, a trim or a count first needs it (a
// read or a removal before that is answered by the entry's own file): from the cache's index file
// beside the folder ("<folder>.index", a line appended at each change) and one listing of the
// folder's names, so that reading it costs a few calls however many entries the cache keeps. A
// file the index does not know (put there by another hand, or whose line an ended process did not
// write) is measured and taken as used least recently, unless it is empty; an entry whose file is
// gone is forgotten. Nothing of an entry or its index is synced: they outlast the process, not a
// power cut, and an entry a cut left of another size than its index says is dropped when read.
// A write that would pass the capacity removes the least recently used first, down to a lower
// mark, so that trims come in batches and never need the folder read again. The folder and the
// index file stay open while it lives: an entry written costs the calls on its own file and one
// line appended, never a walk from the home. A read is a use: it
// moves the entry to the newest end, and its line tells a later start. Files the cache did not
// name are not its own. Used on the main thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace net {

class CacheFolder {
 public:
  // Past `capacity` bytes, entries go until at most `trimmedTo` are left with the new one.
  CacheFolder(std::filesystem::path folder, std::uint64_t capacity, std::uint64_t trimmedTo);
  ~CacheFolder();
  CacheFolder(const CacheFolder&) = delete;
  CacheFolder& operator=(const CacheFolder&) = delete;

  // The bytes kept under `key`, if any; an entry whose file is gone, does not read or holds
  // another number of bytes than its index says is forgotten.
  std::optional<std::string> read(const std::string& key);
  // Keeps `bytes` under `key`, replacing what it held. False when they are not kept: larger than
  // the capacity (nothing else goes for them), or the write failed.
  bool write(const std::string& key, std::string_view bytes);
  void remove(const std::string& key);
  // Removes every entry it keeps; other files in the folder stay.
  void removeAll();
  // Removes the folder with all it holds (and the index) and makes it again, empty; true when
  // nothing was left in it. The index is read again at the next use, from what is left.
  bool removeFolder();
  void setCapacity(std::uint64_t capacity, std::uint64_t trimmedTo);

  bool contains(const std::string& key);
  std::uint64_t usage();
  std::uint64_t capacity() const { return capacity_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  // A key as the index holds it: the 64 characters of its digest, in place.
  using Key = std::array<char, 64>;
  struct KeyHash {
    std::size_t operator()(const Key& key) const { return std::hash<std::string_view>{}({key.data(), key.size()}); }
  };
  struct Entry;
  using Node = std::pair<const Key, Entry>;
  // An entry's size and its neighbours in the order of use: the index holds each entry once, in
  // one allocation, however many there are.
  struct Entry {
    std::uint64_t size = 0;
    Node* older = nullptr;
    Node* newer = nullptr;
    bool listed = false;  // while the index is read: its file was found in the folder
  };

  // The file of the index: beside the folder, so that the folder holds the entries alone.
  std::filesystem::path indexFile() const;
  // Reads the index file when it was not read yet: what it says the entries are, and their sizes.
  void replay();
  // Reads the index when it was not read yet, or when the folder is gone (removed whole by
  // another hand), and lists the folder: what is in it now, oldest use first.
  void load();
  // Replays the index file into the entries; false when it is missing or does not read to its end.
  bool replayIndex();
  Node* find(std::string_view key);
  // Takes `key` as the newest entry, of `size` bytes.
  void use(std::string_view key, std::uint64_t size);
  // Leaves the entry out of the index in memory.
  void drop(Node& node);
  void unlink(Node& node);
  void linkNewest(Node& node);
  void linkOldest(Node& node);
  void clear();
  void trimTo(std::uint64_t bytes, std::string& lines);
  // Removes the entry and its file; its line joins `lines` (to be appended).
  void forget(std::string_view key, std::string& lines);
  // Appends `lines` to the index, or writes it anew from the entries once it holds twice as many
  // lines as they need (or where it could not be appended to).
  void note(const std::string& lines);
  bool rewriteIndex();
  // The folder, open, kept so that an entry's file costs the calls on it alone: made again when
  // gone; -1 when it cannot be reached.
  int openFolder();
  // Writes the entry's file whole, renamed over its name: 0, or the error it failed with (ENOENT:
  // the folder was removed under it).
  int writeEntry(const std::string& key, std::string_view bytes);
  // Lets go of the folder and the index file kept open: both are reached again at the next use.
  void closeFiles();

  std::filesystem::path folder_;
  std::uint64_t capacity_;
  std::uint64_t trimmedTo_;
  bool replayed_ = false;       // the index file was read into the entries
  bool replayedWhole_ = false;  // and read to its end
  bool loaded_ = false;         // and the folder listed against it
  std::unordered_map<Key, Entry, KeyHash> entries_;
  Node* oldest_ = nullptr;
  Node* newest_ = nullptr;
  std::uint64_t usage_ = 0;
  bool indexed_ = false;        // the index file says what the entries are, lines may be appended
  std::size_t indexLines_ = 0;  // in the index file
  int folderFd_ = -1;
  int indexFd_ = -1;            // the index file open to append to, while it is the one that stands
};

}  // namespace net
