#pragma once
// What the demo server keeps between runs of the application: one SQLite database in the sandbox
// home ("demo-server.sqlite"), as a service keeps its data. Each piece of the demo keeps a
// section ("accounts", "uploads", ...), a JSON object whose members, and the members of a member
// that is an object, are rows of the table `entries` (a doctor's account, one doctor's list of
// collected articles): a change writes the rows it changed, in one transaction, and costs what it
// changed, not what is kept. Long lists (the comment threads; the circle's posts, their comments
// and notices; the anonymous names dealt) are rows of the table `items`, one row an entry, read a
// page at a time. Addresses of the demo server itself are kept without its host and port, which
// change from run to run. The database stands for the server's own disk: a full phone does not
// stop its writes.
// A server keeps what it accepts before it answers: a change holds only once its transaction is
// committed, and one the database cannot take (a disk that is really full, a file or folder that
// takes no write) leaves the store as it was, and the route that asked for it answers notKept()
// instead of its success.
// A state it cannot read (cut short, damaged, another version's) is moved aside under a name that
// holds the moment it went, said on standard error, and the demo starts on what it could read of
// it; it is never written over. A home whose state is still the file of an earlier version
// ("demo-server.json") is read into the database once and that file set aside.
// Safe to use from the server's threads.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"

namespace db {
class Database;
}

class DemoStore {
 public:
  static constexpr const char* kFileName = "demo-server.sqlite";
  // The state as an earlier version kept it: read once into the database, then set aside.
  static constexpr const char* kOldFileName = "demo-server.json";
  // The version of the database's tables this demo reads; another is set aside.
  static constexpr int kVersion = 1;
  // Stands for the demo server's root address in the database and in reply files.
  static constexpr const char* kRootMark = "demo-server:/";
  // What a route answers when the change it was asked for cannot be kept: what a service
  // whose disk fails answers, a refusal the application shows, never the success.
  static constexpr int kNotKeptCode = 5;
  static constexpr const char* kNotKeptText = "服务器繁忙，请稍后再试";
  static base::Value notKept();

  // What a change of a list came to.
  enum class Mark { Changed, AlreadySo, NotKept };

  // `value` with every text that starts with kRootMark starting with `rootURL` instead.
  static base::Value resolved(const base::Value& value, const std::string& rootURL);

  // Opens the database `file` at once (and reads an earlier version's file beside it);
  // `rootURL` ("http://127.0.0.1:PORT/") is the running server's.
  DemoStore(std::filesystem::path file, std::string rootURL);
  ~DemoStore();
  DemoStore(const DemoStore&) = delete;
  DemoStore& operator=(const DemoStore&) = delete;

  // The section as last saved, or null.
  base::Value section(const std::string& name) const;
  // Replaces the section and writes the rows that changed; false (logged, and the section as it
  // was) when they cannot be written.
  bool save(const std::string& name, base::Value value);
  // A place in a section that a change names: a member, or a key of a member that is an object;
  // its value, null when it is taken out.
  struct Place {
    std::string member;
    std::optional<std::string> key;
    base::Value value;
  };
  // Writes these places of the section and nothing else, in one transaction: a change that knows
  // what it changed costs that alone, whatever else the section holds. False (logged, and the
  // section as it was) when they cannot be written.
  bool put(const std::string& name, const std::vector<Place>& places);
  // Changes the section, with no other change between the reading and the writing, and writes
  // what changed when `change` answers that it changed something; `change` must not call the
  // store. False, and nothing changed, when it cannot be written.
  bool update(const std::string& name, const std::function<bool(base::Value&)>& change);

  // One entry of a long list (table `items`): its place in the list (`seq`, later entries
  // higher) and its value.
  struct Item {
    std::int64_t seq = 0;
    std::string group;
    base::Value value;
  };

  // The sections a change of several is given. Each is copied from the store the first time
  // the change asks for it by name, and every section it asked for is what the store takes back
  // from it: none it changed can be left behind. The entries of long lists it adds or changes
  // go in the same transaction.
  class Sections {
   public:
    base::Value& operator[](const std::string& name);
    // The entry `id` of `list` (the one added last, when several share the id), as this change
    // left it; nothing when there is none.
    std::optional<Item> item(const std::string& list, const std::string& id);
    // Adds an entry to `list` in `group` after every other.
    void addItem(const std::string& list, const std::string& group, const std::string& id, base::Value value);
    // Writes the entry found by item() anew.
    void setItem(const std::string& list, const Item& item);
    // Every entry of `list` with the id `id`, the earliest first, as this change left them.
    std::vector<Item> itemsWithId(const std::string& list, const std::string& id);
    // How many entries of `group` were added after the one at `seq`, counted up to `most`.
    std::size_t itemsAfter(const std::string& list, const std::string& group, std::int64_t seq, std::size_t most);
    // Takes out the entry at `seq`, or every entry of `group`.
    void removeItem(const std::string& list, std::int64_t seq);
    void removeGroup(const std::string& list, const std::string& group);

   private:
    friend class DemoStore;
    Sections(const DemoStore& store, const base::Value& kept) : store_(store), kept_(kept) {}
    struct Added {
      std::string list, group, id;
      base::Value value;
    };
    const DemoStore& store_;
    const base::Value& kept_;
    // A node each, so that a section the change holds stays put while it asks for another.
    std::map<std::string, base::Value> taken_;
    std::vector<Added> added_;
    std::map<std::pair<std::string, std::int64_t>, base::Value> changedItems_;
    std::vector<std::pair<std::string, std::int64_t>> removedItems_;
    std::vector<std::pair<std::string, std::string>> removedGroups_;
  };
  // The same for a change of several sections together, kept in one transaction: all of it or
  // none.
  bool updateSections(const std::function<bool(Sections& sections)>& change);

  // The order a list's entries are read in.
  enum class Order { LatestFirst, EarliestFirst };
  // Entries of `list` in `group`, the latest first (or the earliest): `count` of them after
  // skipping `skip` (kEvery: all that follow).
  static constexpr std::size_t kEvery = std::numeric_limits<std::size_t>::max();
  std::vector<Item> items(const std::string& list, const std::string& group, std::size_t skip, std::size_t count,
                          Order order = Order::LatestFirst) const;
  // How many entries `group` of `list` holds.
  std::size_t itemCount(const std::string& list, const std::string& group) const;
  // The entry `id` of `list` (the one added last, when several share the id); nothing when there
  // is none.
  std::optional<Item> item(const std::string& list, const std::string& id) const;
  // How many entries of `group` were added after the one at `seq`.
  std::size_t itemsAfter(const std::string& list, const std::string& group, std::int64_t seq) const;
  // The largest id of `list` read as a whole number; 0 for a list with none.
  long long largestId(const std::string& list) const;
  // The place (`seq`) of the latest entry of `group` whose id, read as a whole number, is at most
  // `most`; nothing when none is.
  std::optional<std::int64_t> latestNumberedAtMost(const std::string& list, const std::string& group,
                                                   long long most) const;
  // The value at a place of a section (a member, or a key of a member that is an object); null
  // when there is none. Costs that value, not the section.
  base::Value at(const std::string& name, const std::string& member, const std::optional<std::string>& key = {}) const;

  // A list of ids kept per owner in a section ({"OWNER": {"LIST": [ids]}}), as the pieces
  // keep what each doctor collected, praised or delivered.
  bool listHolds(const std::string& name, const std::string& owner, const char* list, const std::string& id) const;
  // Puts the id into the list or takes it out, and saves.
  Mark mark(const std::string& name, const std::string& owner, const char* list, const std::string& id, bool on);
  // The same for several ids, in one write: Changed when any of them changed.
  Mark mark(const std::string& name, const std::string& owner, const char* list, const std::vector<std::string>& ids,
            bool on);
  // Puts the id into the owner's list in `section` (as `mark` keeps it) or takes it out, in
  // memory only, for a change made through update(); whether it changed anything.
  static bool markIn(base::Value& section, const std::string& owner, const char* list, const std::string& id, bool on);

  // A map kept in a section by owner (a doctor's id, a question's), each value read by `read`;
  // and the map as the section keeps it, each value written by `write`.
  template <typename T, typename Read>
  static std::map<std::string, T> mapOf(const base::Value& kept, Read read) {
    std::map<std::string, T> out;
    if (kept.is_object())
      for (const auto& [owner, value] : kept.items()) out[owner] = read(value);
    return out;
  }
  template <typename T, typename Write>
  static base::Value valueOf(const std::map<std::string, T>& kept, Write write) {
    base::Value out = base::Value::object();
    for (const auto& [owner, value] : kept) out[owner] = write(value);
    return out;
  }

  // A route's change of `kept` (what a piece of the demo keeps, guarded by `mutex`), made and
  // answered by `reply`: kept by `write` (under the lock) before it is answered as taken; one that
  // cannot be kept is undone and answered notKept(). The caller makes one change at a time.
  template <typename Kept, typename Reply, typename Write>
  static base::Value keepChange(std::mutex& mutex, Kept& kept, Reply reply, Write write) {
    Kept before;
    {
      std::lock_guard lock(mutex);
      before = kept;
    }
    base::Value answered = reply();
    if (base::intValue(base::member(answered, "code")) != 0) return answered;
    std::lock_guard lock(mutex);
    if (write()) return answered;
    kept = std::move(before);
    return notKept();
  }

  const std::filesystem::path& file() const { return file_; }
  // Whether the database could be opened: without it every change is refused.
  bool isOpen() const { return database_ != nullptr; }

 private:
  // Opens the database, setting aside what cannot be read, and reads the sections.
  void open();
  // Reads the earlier version's file beside the database into it, once.
  void importOldFile();
  // Writes the rows of `changed` sections that differ from `sections_`, and the entries of long
  // lists, in one transaction; under the lock.
  bool write(const std::map<std::string, base::Value>& changed, const Sections& sections);
  // item and itemsAfter as the database holds them (a change's own entries aside), under the lock;
  // at most `most` counted.
  std::optional<Item> storedItem(const std::string& list, const std::string& id) const;
  std::size_t countAfter(const std::string& list, const std::string& group, std::int64_t seq, std::size_t most) const;

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::string rootURL_;
  std::shared_ptr<db::Database> database_;
  base::Value sections_ = base::Value::object();
};
