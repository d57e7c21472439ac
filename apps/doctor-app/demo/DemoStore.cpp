#include "demo/DemoStore.h"

#include <algorithm>
#include <ctime>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "db/Database.h"
#include "db/Transaction.h"

namespace {

namespace fs = std::filesystem;

// Every text of `value` that starts with `from` starts with `to` instead.
base::Value rewritten(const base::Value& value, const std::string& from, const std::string& to) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    return text.starts_with(from) ? base::Value(to + text.substr(from.size())) : value;
  }
  if (!value.is_structured()) return value;
  base::Value copy = value;
  for (auto& item : copy) item = rewritten(item, from, to);
  return copy;
}

// The tables. A section is rows of `entries`, each at a path in it (a JSON array: [] the section
// whole, ["member"], ["member", "key"]), in the order they were first written; `items` holds the
// entries of long lists, in the order they were added; `imported` the earlier version's files
// already read in.
constexpr const char* kSchema =
    "CREATE TABLE entries (seq INTEGER PRIMARY KEY, section TEXT NOT NULL, path TEXT NOT NULL, "
    "value TEXT NOT NULL, UNIQUE (section, path));"
    "CREATE TABLE items (seq INTEGER PRIMARY KEY, list TEXT NOT NULL, grp TEXT NOT NULL, id TEXT NOT NULL, "
    "value TEXT NOT NULL);"
    "CREATE INDEX items_by_group ON items (list, grp, seq);"
    "CREATE INDEX items_by_id ON items (list, id, seq);"
    "CREATE TABLE imported (file TEXT PRIMARY KEY, at REAL NOT NULL);";

// The rows a section is kept as: the members of an object, and the members of a member that is an
// object with members, each a row; anything else (an empty object included) one row, whole.
using Rows = std::vector<std::pair<std::string, const base::Value*>>;
Rows rowsOf(const base::Value& section) {
  Rows rows;
  if (section.is_null()) return rows;
  if (!section.is_object() || section.empty()) {
    rows.emplace_back("[]", &section);
    return rows;
  }
  for (const auto& [member, value] : section.items()) {
    if (value.is_object() && !value.empty()) {
      for (const auto& [key, inner] : value.items())
        rows.emplace_back(base::Value::array({member, key}).dump(), &inner);
    } else {
      rows.emplace_back(base::Value::array({member}).dump(), &value);
    }
  }
  return rows;
}

// Puts the row at `path` back into `section`; false for a path no section is kept at.
bool putRow(base::Value& section, const std::string& path, base::Value value) {
  const base::Value at = base::parseJson(path);
  if (!at.is_array() || at.size() > 2) return false;
  for (const auto& part : at)
    if (!part.is_string()) return false;
  if (at.empty()) {
    section = std::move(value);
    return true;
  }
  if (!section.is_object()) section = base::Value::object();
  base::Value& member = section[at[0].get<std::string>()];
  if (at.size() == 1) {
    member = std::move(value);
    return true;
  }
  if (!member.is_object()) member = base::Value::object();
  member[at[1].get<std::string>()] = std::move(value);
  return true;
}

// Builds what a JSON text holds up to where it stops reading it (cut short, or damaged there):
// the members of its top object that were whole by then. A value is put into its parent only
// once it is whole, so no member is kept half.
class Salvage : public nlohmann::json_sax<base::Value> {
 public:
  bool null() override { return put(nullptr); }
  bool boolean(bool value) override { return put(value); }
  bool number_integer(number_integer_t value) override { return put(value); }
  bool number_unsigned(number_unsigned_t value) override { return put(value); }
  bool number_float(number_float_t value, const string_t&) override { return put(value); }
  bool string(string_t& value) override { return put(value); }
  bool binary(binary_t& value) override { return put(base::Value::binary(value)); }
  bool start_object(std::size_t) override {
    open_.push_back(base::Value::object());
    keys_.emplace_back();
    return true;
  }
  bool key(string_t& value) override {
    keys_.back() = value;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    open_.push_back(base::Value::array());
    keys_.emplace_back();
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  // The whole text's value once it was read to its end; else the top object as far as it was.
  base::Value whole;
  bool complete = false;
  base::Value kept() const {
    if (complete) return whole;
    return !open_.empty() && open_.front().is_object() ? open_.front() : base::Value();
  }

 private:
  bool put(base::Value value) {
    if (open_.empty()) {
      whole = std::move(value);
      complete = true;
    } else if (open_.back().is_object()) {
      open_.back()[keys_.back()] = std::move(value);
    } else {
      open_.back().push_back(std::move(value));
    }
    return true;
  }
  bool close() {
    base::Value done = std::move(open_.back());
    open_.pop_back();
    keys_.pop_back();
    return put(std::move(done));
  }
  std::vector<base::Value> open_;
  std::vector<std::string> keys_;
};

// A copy beside `file` of a database cut short (its pages fewer than its header counts), which
// SQLite refuses whole, that it reads as far as its pages go: the pages it lost stand as empty
// pages, so that what the pages kept reads and what they lost fails SQLite's own reading of it.
// Nothing for a file that is no SQLite database at all, one whose header counts more pages than
// a file of its size could have lost, or when the copy cannot be written.
std::optional<fs::path> readableCopy(const fs::path& file) {
  std::optional<std::string> bytes = base::files::read(file);
  static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  if (!bytes || bytes->size() < 100 || std::string_view(*bytes).substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const auto byte = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>((*bytes)[at])); };
  std::size_t pageSize = byte(16) << 8 | byte(17);
  if (pageSize == 1) pageSize = 65536;
  const std::size_t pages = byte(28) << 24 | byte(29) << 16 | byte(30) << 8 | byte(31);
  constexpr std::size_t kMostPadded = std::size_t{1} << 30;
  if (pageSize < 512 || pages == 0 || pages > kMostPadded / pageSize) return std::nullopt;
  const std::size_t whole = pages * pageSize;
  if (whole <= bytes->size() || whole > std::max<std::size_t>(16 * bytes->size(), std::size_t{1} << 20))
    return std::nullopt;
  bytes->resize(whole, '\0');
  fs::path copy = file.parent_path() / (file.filename().string() + "#reading");
  if (!base::files::writeAtomically(copy, *bytes)) return std::nullopt;
  return copy;
}

// The moment, as a person reads it: "2025-01-14 09:30:12".
std::string readableMoment(double seconds) {
  const std::time_t at = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&at, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Says on standard error, where the person who started the demo sees it whatever the log's level,
// what became of a state it could not read: once, not again through the log, which writes there too.
void say(const std::string& words) { std::cerr << "demo: " << words << "\n"; }

// The names of the sections of `kept`, for a person to read.
std::string namesOf(const base::Value& kept) {
  std::string names;
  if (kept.is_object())
    for (const auto& [name, value] : kept.items()) names += (names.empty() ? "" : ", ") + name;
  return names.empty() ? "nothing" : names;
}

// A change of a long list's entry is found by its list and place.
using ItemKey = std::pair<std::string, std::int64_t>;

}  // namespace

base::Value DemoStore::resolved(const base::Value& value, const std::string& rootURL) {
  return rewritten(value, kRootMark, rootURL);
}

base::Value DemoStore::notKept() { return {{"code", kNotKeptCode}, {"msg", kNotKeptText}}; }

DemoStore::DemoStore(fs::path file, std::string rootURL) : file_(std::move(file)), rootURL_(std::move(rootURL)) {
  // The server's disk, not the phone's: a full phone does not stop what the server keeps.
  base::storage::Elsewhere server;
  open();
  if (database_) importOldFile();
}

DemoStore::~DemoStore() = default;

void DemoStore::open() {
  // A copy readableCopy() made for a start that ended before it removed it.
  base::files::remove(file_.parent_path() / (file_.filename().string() + "#reading"));
  const bool there = base::files::exists(file_);
  db::Failure why = db::Failure::None;
  database_ = db::Database::openAtPath(file_, why);
  // What could be read of a state that cannot be read whole, and what was wrong with it.
  base::Value salvaged = base::Value::object();
  std::vector<std::pair<std::string, std::string>> salvagedItems;
  std::string wrong;
  // A readable copy of a file that opens as no database.
  std::optional<fs::path> copy;
  if (!database_) {
    if (why != db::Failure::InTheFile) {
      say("cannot open " + file_.filename().string() + " now; it is left as it is, and nothing the demo is sent "
          "is kept until it can be opened");
      return;
    }
    wrong = "it is no database";
    copy = readableCopy(file_);
    if (copy) database_ = db::Database::openAtPath(*copy);
    if (database_) wrong = "it is cut short or damaged";
  }
  if (database_) {
    std::int64_t found = -1;
    {
      auto version = database_->query("PRAGMA user_version");
      if (version.next()) found = version.integer(0);
    }
    const bool fresh = !copy && found == 0 && !database_->hasTable("entries");
    if (fresh) {
      db::Transaction making(*database_);
      if (making.isActive() && database_->execute(kSchema) &&
          database_->execute("PRAGMA user_version = " + std::to_string(kVersion)) && making.commit())
        return;
      say("cannot make its tables in " + file_.filename().string() + "; nothing the demo is sent is kept");
      database_.reset();
      return;
    }
    // Only what passes SQLite's own check is read whole: a file cut short or damaged past the pages
    // a read touches first would otherwise be taken as sound and fail later changes.
    bool sound = false;
    {
      auto check = database_->query("PRAGMA quick_check");
      sound = check.next() && check.text(0) == "ok" && !check.next() && check.ok();
    }
    bool readWhole = !copy && found == kVersion && sound;
    auto rows = database_->query("SELECT section, path, value FROM entries ORDER BY seq");
    while (rows.next()) {
      base::Value& section = salvaged[rows.text(0)];
      if (!putRow(section, rows.text(1), rewritten(base::parseJson(rows.text(2)), kRootMark, rootURL_)))
        readWhole = false;
    }
    if (!rows.ok()) readWhole = false;
    if (readWhole) {
      sections_ = std::move(salvaged);
      return;
    }
    if (found == kVersion) {
      if (!copy) wrong = "it is damaged";
      auto items = database_->query("SELECT list, grp, id, value FROM items ORDER BY seq");
      while (items.next())
        salvagedItems.emplace_back(base::Value::array({items.text(0), items.text(1), items.text(2)}).dump(),
                                   items.text(3));
    } else {
      // Another version's tables mean what that version means by them: only where the server
      // listened is read from them, so that the addresses the application stored keep leading here.
      wrong = "it was written by another version of the demo (" + std::to_string(found) + ")";
      salvaged = base::Value{{"server", base::member(salvaged, "server")}};
      if (salvaged["server"].is_null()) salvaged = base::Value::object();
    }
    database_.reset();
  }
  if (copy) {
    base::files::remove(*copy);
    base::files::remove(copy->parent_path() / (copy->filename().string() + "-journal"));
  }
  if (!there) return;
  const std::string stamp = std::to_string(static_cast<long long>(base::Clock::current().wallNow() * 1000));
  const auto aside = base::files::moveAsideInHome(file_, "#unreadable-" + stamp, {"-journal", "-wal"});
  if (!aside) {
    say("cannot read " + file_.filename().string() + " (" + wrong + ") and cannot move it aside; it is left as it "
        "is, and the demo keeps nothing until it is moved");
    return;
  }
  base::files::remove(file_.parent_path() / (file_.filename().string() + "-shm"));
  database_ = db::Database::openAtPath(file_, why);
  std::optional<db::Transaction> making;
  if (database_) making.emplace(*database_);
  bool made = making && making->isActive() && database_->execute(kSchema) &&
              database_->execute("PRAGMA user_version = " + std::to_string(kVersion));
  for (const auto& [name, section] : salvaged.items())
    for (const auto& [path, value] : rowsOf(section))
      made = made && database_->execute("INSERT INTO entries (section, path, value) VALUES (?, ?, ?)", name, path,
                                        rewritten(*value, rootURL_, kRootMark).dump());
  for (const auto& [where, value] : salvagedItems) {
    const base::Value at = base::parseJson(where);
    made = made && database_->execute("INSERT INTO items (list, grp, id, value) VALUES (?, ?, ?, ?)",
                                      at[0].get<std::string>(), at[1].get<std::string>(),
                                      at[2].get<std::string>(), value);
  }
  made = made && making->commit();
  making.reset();
  say("could not read what it kept in " + file_.filename().string() + " (" + wrong + "); it is set aside as " +
      *aside + " (" + readableMoment(base::Clock::current().wallNow()) + ") and the demo starts on what it could " +
      "read of it: " + namesOf(salvaged) +
      (salvagedItems.empty() ? "" : " and " + std::to_string(salvagedItems.size()) + " entries of its lists"));
  if (!made) {
    say("cannot make a new " + file_.filename().string() + "; nothing the demo is sent is kept");
    database_.reset();
    return;
  }
  sections_ = std::move(salvaged);
}

void DemoStore::importOldFile() {
  const fs::path old = file_.parent_path() / kOldFileName;
  if (!base::files::exists(old)) return;
  bool done = false;
  {
    auto rows = database_->query("SELECT 1 FROM imported WHERE file = ?", kOldFileName);
    done = rows.next();
  }
  Salvage read;
  const std::optional<std::string> text = done ? std::nullopt : base::files::read(old);
  if (!done) {
    if (text) base::Value::sax_parse(*text, &read, nlohmann::detail::input_format_t::json, false);
    const base::Value kept = read.kept();
    const bool whole = read.complete && kept.is_object();
    base::Value taken = kept.is_object() ? kept : base::Value::object();
    // Each section read in as a save of it: the rows written are those it holds.
    std::map<std::string, base::Value> sections;
    for (auto& [name, section] : taken.items())
      sections[name] = rewritten(section, kRootMark, rootURL_);
    db::Transaction importing(*database_);
    bool kept_in = importing.isActive();
    for (const auto& [name, section] : sections) {
      for (const auto& [path, value] : rowsOf(section))
        kept_in = kept_in && database_->execute(
                                 "INSERT INTO entries (section, path, value) VALUES (?, ?, ?) "
                                 "ON CONFLICT (section, path) DO UPDATE SET value = excluded.value",
                                 name, path, rewritten(*value, rootURL_, kRootMark).dump());
    }
    kept_in = kept_in && database_->execute("INSERT INTO imported (file, at) VALUES (?, ?)", kOldFileName,
                                            base::Clock::current().wallNow()) &&
              importing.commit();
    if (!kept_in) {
      say("cannot read " + std::string(kOldFileName) + " into " + file_.filename().string() +
          " now; it stays as it is for the next start");
      return;
    }
    for (auto& [name, section] : sections) sections_[name] = std::move(section);
    if (!whole)
      say("could not read all of " + std::string(kOldFileName) + " (cut short or damaged); what it held whole (" +
          namesOf(taken) + ") is read into " + file_.filename().string());
  }
  const std::string stamp = std::to_string(static_cast<long long>(base::Clock::current().wallNow() * 1000));
  const auto aside = base::files::moveAsideInHome(old, "#imported-" + stamp);
  if (aside && !done)
    say(std::string(kOldFileName) + ", the state of an earlier version, is read into " + file_.filename().string() +
        " and set aside as " + *aside + " (" + readableMoment(base::Clock::current().wallNow()) + "), as it was");
  else if (!aside)
    say("cannot move " + std::string(kOldFileName) + " aside; it is read already and left as it is");
}

base::Value DemoStore::section(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return base::member(sections_, name);
}

bool DemoStore::save(const std::string& name, base::Value value) {
  return update(name, [&](base::Value& section) {
    section = std::move(value);
    return true;
  });
}

bool DemoStore::put(const std::string& name, const std::vector<Place>& places) {
  std::lock_guard lock(mutex_);
  if (!database_) {
    base::logError() << "demo: " << file_.filename().string() << " is not open; the change is refused";
    return false;
  }
  // The server's disk, not the phone's: a full phone does not stop what the server keeps.
  base::storage::Elsewhere server;
  // Made in memory as it goes and written as a save of the whole section would write those
  // places (rowsOf), the other rows left as they are. A member whose rows are written anew goes
  // last, in memory as in the rows' order, so that the next run reads the section as it stands.
  const bool had = sections_.contains(name);
  base::Value& section = sections_[name];
  if (!section.is_object()) section = base::Value::object();
  const auto last = [&](const std::string& member) -> base::Value& {
    base::Value moved = section.contains(member) ? std::move(section[member]) : base::Value();
    section.erase(member);
    return section[member] = std::move(moved);
  };
  const auto writeRow = [&](const std::string& path, const base::Value& value) {
    return database_->execute(
        "INSERT INTO entries (section, path, value) VALUES (?, ?, ?) "
        "ON CONFLICT (section, path) DO UPDATE SET value = excluded.value",
        name, path, rewritten(value, rootURL_, kRootMark).dump());
  };
  const auto removeRow = [&](const std::string& path) {
    return database_->execute("DELETE FROM entries WHERE section = ? AND path = ?", name, path);
  };
  std::optional<db::Transaction> transaction(std::in_place, *database_);
  bool written = transaction->isActive() && removeRow("[]");
  for (const auto& place : places) {
    if (!written) break;
    const std::string whole = base::Value::array({place.member}).dump();
    const base::Value* was = section.contains(place.member) ? &section[place.member] : nullptr;
    if (!place.key || !was || !was->is_object() || was->empty()) {
      // The member's rows go, and come again as it is now.
      const std::string keyed = whole.substr(0, whole.size() - 1) + ",";
      written = database_->execute("DELETE FROM entries WHERE section = ? AND (path = ? OR substr(path, 1, ?) = ?)",
                                   name, whole, static_cast<std::int64_t>(keyed.size()), keyed);
      if (!place.key && place.value.is_null()) {
        section.erase(place.member);
        continue;
      }
      base::Value& member = last(place.member);
      if (!place.key) {
        member = place.value;
      } else {
        if (!member.is_object()) member = base::Value::object();
        if (place.value.is_null())
          member.erase(*place.key);
        else
          member[*place.key] = place.value;
      }
      base::Value alone = base::Value::object();
      alone[place.member] = member;
      for (const auto& [path, row] : rowsOf(alone)) written = written && writeRow(path, *row);
      continue;
    }
    base::Value& member = section[place.member];
    const std::string path = base::Value::array({place.member, *place.key}).dump();
    if (!place.value.is_null()) {
      base::Value& value = member[*place.key];
      value = place.value;
      written = writeRow(path, value);
      continue;
    }
    member.erase(*place.key);
    written = removeRow(path);
    // A member left with no key is kept whole, as {}.
    if (member.empty()) written = written && writeRow(whole, last(place.member));
  }
  if (written && section.empty()) written = writeRow("[]", section);
  if (written && transaction->commit()) return true;
  transaction.reset();
  // The section as the database still holds it.
  base::Value kept;
  bool read = true;
  auto rows = database_->query("SELECT path, value FROM entries WHERE section = ? ORDER BY seq", name);
  while (rows.next())
    read = putRow(kept, rows.text(0), rewritten(base::parseJson(rows.text(1)), kRootMark, rootURL_)) && read;
  if (!rows.ok() || !read) base::logError() << "demo: the section " << name << " could not be read again";
  if (kept.is_null() && !had)
    sections_.erase(name);
  else
    sections_[name] = std::move(kept);
  base::logError() << "demo: " << file_.filename().string() << " could not be written; the change is refused";
  return false;
}

bool DemoStore::update(const std::string& name, const std::function<bool(base::Value&)>& change) {
  return updateSections([&](Sections& sections) { return change(sections[name]); });
}

base::Value& DemoStore::Sections::operator[](const std::string& name) {
  const auto taken = taken_.find(name);
  if (taken != taken_.end()) return taken->second;
  return taken_.emplace(name, base::member(kept_, name)).first->second;
}

std::optional<DemoStore::Item> DemoStore::Sections::item(const std::string& list, const std::string& id) {
  std::optional<Item> found = store_.storedItem(list, id);
  if (!found ||
      std::find(removedItems_.begin(), removedItems_.end(), ItemKey{list, found->seq}) != removedItems_.end())
    return std::nullopt;
  if (const auto changed = changedItems_.find({list, found->seq}); changed != changedItems_.end())
    found->value = changed->second;
  return found;
}

std::vector<DemoStore::Item> DemoStore::Sections::itemsWithId(const std::string& list, const std::string& id) {
  std::vector<Item> found;
  if (!store_.database_) return found;
  auto rows = store_.database_->query("SELECT seq, grp, value FROM items WHERE list = ? AND id = ? ORDER BY seq", list, id);
  while (rows.next()) {
    if (std::find(removedItems_.begin(), removedItems_.end(), ItemKey{list, rows.integer(0)}) != removedItems_.end())
      continue;
    const auto changed = changedItems_.find({list, rows.integer(0)});
    found.push_back({rows.integer(0), rows.text(1),
                     changed != changedItems_.end()
                         ? changed->second
                         : rewritten(base::parseJson(rows.text(2)), kRootMark, store_.rootURL_)});
  }
  return found;
}

std::size_t DemoStore::Sections::itemsAfter(const std::string& list, const std::string& group, std::int64_t seq,
                                            std::size_t most) {
  return store_.countAfter(list, group, seq, most);
}

void DemoStore::Sections::removeItem(const std::string& list, std::int64_t seq) { removedItems_.emplace_back(list, seq); }

void DemoStore::Sections::removeGroup(const std::string& list, const std::string& group) {
  removedGroups_.emplace_back(list, group);
}

void DemoStore::Sections::addItem(const std::string& list, const std::string& group, const std::string& id,
                                  base::Value value) {
  added_.push_back({list, group, id, std::move(value)});
}

void DemoStore::Sections::setItem(const std::string& list, const Item& item) {
  changedItems_[{list, item.seq}] = item.value;
}

bool DemoStore::updateSections(const std::function<bool(Sections& sections)>& change) {
  std::lock_guard lock(mutex_);
  // Changed on copies of the sections it touches: the memory takes the change only once the
  // database holds it.
  Sections changed(*this, sections_);
  if (!change(changed)) return true;
  if (!write(changed.taken_, changed)) return false;
  for (auto& [name, section] : changed.taken_) {
    if (section.is_null())
      sections_.erase(name);
    else
      sections_[name] = std::move(section);
  }
  return true;
}

bool DemoStore::write(const std::map<std::string, base::Value>& changed, const Sections& sections) {
  if (!database_) {
    base::logError() << "demo: " << file_.filename().string() << " is not open; the change is refused";
    return false;
  }
  // The server's disk, not the phone's: a full phone does not stop what the server keeps.
  base::storage::Elsewhere server;
  db::Transaction transaction(*database_);
  bool kept = transaction.isActive();
  for (const auto& [name, section] : changed) {
    const Rows before = rowsOf(base::member(sections_, name));
    std::unordered_map<std::string, const base::Value*> was(before.begin(), before.end());
    for (const auto& [path, value] : rowsOf(section)) {
      const auto found = was.find(path);
      const bool same = found != was.end() && *found->second == *value;
      if (found != was.end()) was.erase(found);
      if (same || !kept) continue;
      kept = database_->execute(
          "INSERT INTO entries (section, path, value) VALUES (?, ?, ?) "
          "ON CONFLICT (section, path) DO UPDATE SET value = excluded.value",
          name, path, rewritten(*value, rootURL_, kRootMark).dump());
    }
    for (const auto& [path, value] : was)
      kept = kept && database_->execute("DELETE FROM entries WHERE section = ? AND path = ?", name, path);
  }
  // What was there goes before what comes: an entry a change adds is never one it takes out.
  for (const auto& [list, seq] : sections.removedItems_)
    kept = kept && database_->execute("DELETE FROM items WHERE seq = ? AND list = ?", seq, list);
  for (const auto& [list, group] : sections.removedGroups_)
    kept = kept && database_->execute("DELETE FROM items WHERE list = ? AND grp = ?", list, group);
  for (const auto& added : sections.added_)
    kept = kept && database_->execute("INSERT INTO items (list, grp, id, value) VALUES (?, ?, ?, ?)", added.list,
                                      added.group, added.id, rewritten(added.value, rootURL_, kRootMark).dump());
  for (const auto& [where, value] : sections.changedItems_)
    kept = kept && database_->execute("UPDATE items SET value = ? WHERE seq = ? AND list = ?",
                                      rewritten(value, rootURL_, kRootMark).dump(), where.second, where.first);
  if (kept && transaction.commit()) return true;
  base::logError() << "demo: " << file_.filename().string() << " could not be written; the change is refused";
  return false;
}

std::vector<DemoStore::Item> DemoStore::items(const std::string& list, const std::string& group, std::size_t skip,
                                              std::size_t count, Order order) const {
  std::lock_guard lock(mutex_);
  std::vector<Item> found;
  if (!database_ || count == 0) return found;
  auto rows = database_->query(
      std::string("SELECT seq, value FROM items WHERE list = ? AND grp = ? ORDER BY seq ") +
          (order == Order::LatestFirst ? "DESC" : "ASC") + " LIMIT ? OFFSET ?",
      list, group, static_cast<std::int64_t>(std::min<std::size_t>(count, INT64_MAX)),
      static_cast<std::int64_t>(std::min<std::size_t>(skip, INT64_MAX)));
  while (rows.next())
    found.push_back({rows.integer(0), group, rewritten(base::parseJson(rows.text(1)), kRootMark, rootURL_)});
  return found;
}

std::size_t DemoStore::itemCount(const std::string& list, const std::string& group) const {
  std::lock_guard lock(mutex_);
  if (!database_) return 0;
  auto rows = database_->query("SELECT count(*) FROM items WHERE list = ? AND grp = ?", list, group);
  return rows.next() ? static_cast<std::size_t>(std::max<std::int64_t>(0, rows.integer(0))) : 0;
}

std::optional<DemoStore::Item> DemoStore::storedItem(const std::string& list, const std::string& id) const {
  if (!database_) return std::nullopt;
  auto rows = database_->query(
      "SELECT seq, grp, value FROM items WHERE list = ? AND id = ? ORDER BY seq DESC LIMIT 1", list, id);
  if (!rows.next()) return std::nullopt;
  return Item{rows.integer(0), rows.text(1), rewritten(base::parseJson(rows.text(2)), kRootMark, rootURL_)};
}

std::size_t DemoStore::countAfter(const std::string& list, const std::string& group, std::int64_t seq,
                                  std::size_t most) const {
  if (!database_) return 0;
  auto rows = database_->query(
      "SELECT count(*) FROM (SELECT 1 FROM items WHERE list = ? AND grp = ? AND seq > ? LIMIT ?)", list, group, seq,
      static_cast<std::int64_t>(std::min<std::size_t>(most, INT64_MAX)));
  return rows.next() ? static_cast<std::size_t>(std::max<std::int64_t>(0, rows.integer(0))) : 0;
}

std::optional<DemoStore::Item> DemoStore::item(const std::string& list, const std::string& id) const {
  std::lock_guard lock(mutex_);
  return storedItem(list, id);
}

std::size_t DemoStore::itemsAfter(const std::string& list, const std::string& group, std::int64_t seq) const {
  std::lock_guard lock(mutex_);
  return countAfter(list, group, seq, std::numeric_limits<std::size_t>::max());
}

long long DemoStore::largestId(const std::string& list) const {
  std::lock_guard lock(mutex_);
  if (!database_) return 0;
  auto rows = database_->query("SELECT max(CAST(id AS INTEGER)) FROM items WHERE list = ?", list);
  return rows.next() ? rows.integer(0) : 0;
}

std::optional<std::int64_t> DemoStore::latestNumberedAtMost(const std::string& list, const std::string& group,
                                                            long long most) const {
  std::lock_guard lock(mutex_);
  if (!database_) return std::nullopt;
  // Walked from the latest down, so that it costs the entries above the one it finds.
  auto rows = database_->query(
      "SELECT seq FROM items WHERE list = ? AND grp = ? AND CAST(id AS INTEGER) <= ? ORDER BY seq DESC LIMIT 1", list,
      group, static_cast<std::int64_t>(most));
  if (!rows.next()) return std::nullopt;
  return rows.integer(0);
}

base::Value DemoStore::at(const std::string& name, const std::string& member, const std::optional<std::string>& key) const {
  std::lock_guard lock(mutex_);
  const base::Value& found = base::member(base::member(sections_, name), member);
  return key ? base::member(found, *key) : found;
}

bool DemoStore::listHolds(const std::string& name, const std::string& owner, const char* list,
                          const std::string& id) const {
  std::lock_guard lock(mutex_);
  const base::Value& ids = base::member(base::member(base::member(sections_, name), owner), list);
  return ids.is_array() && std::find(ids.begin(), ids.end(), base::Value(id)) != ids.end();
}

bool DemoStore::markIn(base::Value& section, const std::string& owner, const char* list, const std::string& id,
                       bool on) {
  if (!section.is_object()) section = base::Value::object();
  base::Value& mine = section[owner];
  if (!mine.is_object()) mine = base::Value::object();
  base::Value& ids = mine[list];
  if (!ids.is_array()) ids = base::Value::array();
  const auto at = std::find(ids.begin(), ids.end(), base::Value(id));
  if ((at != ids.end()) == on) return false;
  if (on)
    ids.push_back(id);
  else
    ids.erase(at);
  return true;
}

DemoStore::Mark DemoStore::mark(const std::string& name, const std::string& owner, const char* list,
                                const std::string& id, bool on) {
  return mark(name, owner, list, std::vector<std::string>{id}, on);
}

DemoStore::Mark DemoStore::mark(const std::string& name, const std::string& owner, const char* list,
                                const std::vector<std::string>& ids, bool on) {
  bool changed = false;
  const bool kept = update(name, [&](base::Value& section) {
    for (const auto& id : ids) changed = markIn(section, owner, list, id, on) || changed;
    return changed;
  });
  if (!kept) return Mark::NotKept;
  return changed ? Mark::Changed : Mark::AlreadySo;
}
