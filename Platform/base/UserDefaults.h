#pragma once
// User defaults: small settings and state by key, kept in one binary property list
// under Library/Preferences/. The file is loaded once, on first use, and written
// atomically on synchronize() and at exit. Reads are lenient as the phone's were: a
// missing bool is NO, a missing integer 0, the text "1" is integer 1 and YES.
//
// A file that stands but does not read (garbage, cut short, refused by the property-list
// reader, no dictionary, unreadable) is never written over: the first use moves it aside in
// its folder (files::setAsideUnreadable) and starts empty; one that cannot be moved stays as it
// is, and no write of these defaults replaces it. Either is kept for the owner to tell
// (takeUnreadable).

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/PropertyList.h"
#include "base/Value.h"

namespace base {

class UserDefaults {
 public:
  // Posted (the defaults as sender, the file's path under "file", the error number of the write
  // that failed under "error") when synchronize() finds that its file cannot be written: once,
  // until a write succeeds again. The changes stay in memory and go out with the next write that
  // succeeds. Not for a file that did not read and stays (takeUnreadable tells of it).
  static constexpr const char* kDidFailToSaveNotification = "base.UserDefaultsDidFailToSave";

  // The defaults of the current sandbox home. When the home changes (a test's fresh
  // sandbox), the defaults of the new home are loaded; unsaved changes of the old one
  // go to the old home's file if its folder is still there, never to the new one.
  static UserDefaults& standard();

  // Defaults kept in the given file.
  explicit UserDefaults(std::filesystem::path file);
  // Writes unsaved changes.
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // Null when missing.
  Value objectForKey(std::string_view key) const;
  // A text, or the text of a number; nothing otherwise.
  std::optional<std::string> stringForKey(std::string_view key) const;
  bool boolForKey(std::string_view key) const;
  std::int64_t integerForKey(std::string_view key) const;
  double doubleForKey(std::string_view key) const;
  std::optional<Bytes> dataForKey(std::string_view key) const;
  std::optional<Value> arrayForKey(std::string_view key) const;
  std::optional<Value> dictionaryForKey(std::string_view key) const;
  // Every key with its value, in the order they were set: for a caller that must find keys by
  // their form (those an earlier version wrote), not by name.
  Value dictionaryRepresentation() const;
  // As boolForKey, for a value this process set: one the file held when it was loaded (an
  // earlier run's, which may have ended before it removed it) reads NO. For a state that tells
  // what this run did, whatever of it the file still keeps.
  bool boolSetThisRun(std::string_view key) const;

  // Stores any property-list value (texts, numbers, arrays, dictionaries, data, dates);
  // null removes the key. A tree holding a null or another value with no
  // property-list form, or nested too deep to lie in the file's dictionary, is refused:
  // false, and the key keeps what it had.
  bool setObject(const Value& value, std::string_view key);
  // Bytes would otherwise become an array of numbers: data goes through setData.
  bool setObject(const Bytes& value, std::string_view key) = delete;
  void setData(const Bytes& value, std::string_view key);
  void setBool(bool value, std::string_view key);
  void setInteger(std::int64_t value, std::string_view key);
  void setDouble(double value, std::string_view key);
  void removeObjectForKey(std::string_view key);
  // The same for many keys at once, at the cost of one pass over the defaults.
  void removeObjectsForKeys(const std::vector<std::string>& keys);

  // Writes unsaved changes, atomically; true when the file holds what is set. A failure is posted
  // as kDidFailToSaveNotification, and errno says why: the write's error, or EPERM for a file that
  // did not read and stays in place, which nothing is written over.
  bool synchronize();

  // A file found at the first use that stood but did not read.
  struct Unreadable {
    std::string file;
    // The name it was moved aside to in its folder; empty when it could not be moved and stays.
    std::string setAside;
  };
  // What the first use found, once: nothing when the file read or none stood there, and
  // nothing once it was taken.
  std::optional<Unreadable> takeUnreadable();

  const std::filesystem::path& file() const { return file_; }

 private:
  void useFile(const std::filesystem::path& file);
  // Unsaved changes go out only while the file's folder exists: a home that was
  // removed (a finished test's sandbox) is not made again.
  void writeIfFolderExists();
  void load() const;
  const Value* find(std::string_view key) const;
  void store(std::string_view key, Value value);
  bool write();

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  mutable Value values_ = Value::object();
  mutable bool loaded_ = false;
  mutable bool dirty_ = false;
  // The keys this process set since the file was loaded, until removed.
  std::set<std::string, std::less<>> setThisRun_;
  // The last write failed: told once, until one succeeds.
  bool failing_ = false;
  // A file that did not read, until it is taken.
  mutable std::optional<Unreadable> unreadable_;
  // That file stands where it was: nothing is written over it.
  mutable bool unreadableStays_ = false;
};

}  // namespace base
