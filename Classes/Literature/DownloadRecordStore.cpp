#include "Literature/DownloadRecordStore.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Literature/BlobDownloader.h"
#include "Literature/GuideTitle.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/StoreNotice.h"
#include "base/FileStamp.h"
#include "base/FolderWatch.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "db/Database.h"
#include "db/StartAnew.h"
#include "db/Transaction.h"
#include "net/ResumeRecord.h"

DownloadRecordStore::DownloadRecordStore(const Statements& statements) : statements_(statements) {}

DownloadRecordStore::~DownloadRecordStore() = default;

std::filesystem::path DownloadRecordStore::pathOf(std::string_view file) {
  return base::paths::documents() / std::string(file);
}

std::filesystem::path DownloadRecordStore::getPath() const { return pathOf(statements_.file); }

namespace {

// The store files set aside for a write they refused, until their launch step starts them anew.
std::set<std::string, std::less<>>& setAsideFiles() {
  static std::set<std::string, std::less<>> files;
  return files;
}

// The stores (by path: each home has its own) their launch step could not ready, or that lost
// a write since.
std::set<std::string, std::less<>>& unreadyFiles() {
  static std::set<std::string, std::less<>> files;
  return files;
}

// How often each store file was started anew: a kept connection of an older one is let go.
unsigned& generationOf(std::string_view file) {
  static std::map<std::string, unsigned, std::less<>> generations;
  auto found = generations.find(file);
  if (found == generations.end()) found = generations.emplace(std::string(file), 0).first;
  return found->second;
}

// What the process knows of a store and of the folder of its files since the launch's steps read
// them whole (the store's check, the folder's listing against the records). Their stamps as they
// stood then are kept in the settings under the store's file name: a launch that finds both as
// they were reads neither again. From the launch on the kernel tells each name that changes in the
// store's folder and in the folder of its files (base::FolderWatch), so the stamps are kept anew
// after each of the application's own writes and at its end: its own writes leave the store as it
// was checked, and a file of the folder told changed is looked at alone against its records
// (`holds`). A start after the doctor's own downloads and deletions so reads neither whole. A
// write to the store by another hand, a file its records no longer match, or what the watch could
// not tell (its queue overflowed, a folder moved) forgets the stamps, and the next launch reads
// both whole. Where nothing is watched (no watch to be had, a forked child), the stamps are kept
// only by a launch and only once settled (base::files::Stamp), as nothing tells what another hand
// does in the moment after.
class KeptStamps {
 public:
  using Holds = std::function<bool(db::Database&, const std::set<std::string>& names)>;

  // The stamps of the store `file`, for the store at `store` and its files' `folder`: those of
  // this home, made anew for another.
  static KeptStamps& of(std::string_view file, const std::filesystem::path& store,
                        const std::filesystem::path& folder) {
    auto& kept = all()[std::string(file)];
    if (!kept || kept->store_ != store || kept->folder_ != folder)
      kept = std::unique_ptr<KeptStamps>(new KeptStamps(file, store, folder));
    return *kept;
  }
  // Those of the store `file` when a launch made them; null before.
  static KeptStamps* find(std::string_view file) {
    const auto found = all().find(file);
    return found == all().end() ? nullptr : found->second.get();
  }
  static void settleAll() {
    for (auto& [file, kept] : all()) kept->settle();
  }

  // A launch begins: what changed since the last settle is settled, the folders are watched from
  // now on (before the stamps are compared, so that nothing between goes untold), and the stamps
  // compared.
  void beginLaunch(Holds holds) {
    holds_ = std::move(holds);
    settle();
    if (!watching_) {
      std::vector<std::filesystem::path> folders{store_.parent_path()};
      if (!folder_.empty()) folders.push_back(folder_);
      watching_ = watch_.watch(folders);
      verified_ = false;
    }
    const auto kept = base::UserDefaults::standard().dictionaryForKey(key_);
    storeUnchanged_ = kept && matches(*kept, "store", store_);
    folderUnchanged_ = kept && (folder_.empty() || matches(*kept, "folder", folder_));
    // A note an ended process left of its changes: one failed open where none stands.
    noted_ = readNote();
    // The process that wrote the note wrote the store with its own transactions alone.
    if (noted_) storeUnchanged_ = true;
  }
  // Whether the store stands as the last launch left it, or as the changes noted left it.
  bool storeUnchanged() const { return storeUnchanged_; }
  // Whether the store and the folder both do.
  bool unchanged() const { return storeUnchanged_ && folderUnchanged_; }
  // The names of the folder an ended process noted its changes touched, where it left a note: the
  // store and the folder stand as checked but for them.
  const std::optional<std::set<std::string>>& noted() const { return noted_; }
  // The launch's steps read both whole (or the names noted alone), or not. A note they answered
  // goes once the stamps that make it needless are kept on the disk.
  void launched(bool whole) {
    verified_ = whole;
    if (watching_) settle();
    else whole ? keep() : forget();
    if (noted_) {
      if (whole && base::UserDefaults::standard().synchronize()) dropNote();
      noted_.reset();
    }
  }

  // A change of the application's own begins (a download, a deletion) that touches the names
  // `names` of the folder (a guide's document, and what stands beside it, by the document's
  // name): noted on the disk before its first write, while the store and the folder stand as
  // checked, so that a start after an end in its middle looks at those names alone.
  void beginChange(const std::set<std::string>& names) {
    absorb(false);
    underWay_.insert(names.begin(), names.end());
    // Unwatched (a child of a fork), the store and the folder stand as checked where they stand as
    // the stamps kept say.
    if (watching_ ? !verified_ : !keptStampsHold()) return;
    // The names told changed and not looked at yet are noted with them.
    std::set<std::string> noting = names;
    noting.insert(names_.begin(), names_.end());
    if (noteOnDisk_ && std::includes(notedOnDisk_.begin(), notedOnDisk_.end(), noting.begin(), noting.end())) return;
    notedOnDisk_.insert(noting.begin(), noting.end());
    noteOnDisk_ = writeNote();
  }
  // It ended: once no change is under way, the stamps that make the note needless are kept on the
  // disk, and the note goes.
  void endChange(const std::set<std::string>& names) {
    for (const auto& name : names) underWay_.erase(name);
    // Unwatched, only a launch keeps the stamps: the note stays for it.
    if (!underWay_.empty() || !noteOnDisk_ || !watching_) return;
    settle();
    if (!verified_ || !base::UserDefaults::standard().synchronize()) return;
    dropNote();
  }

  // The application's own write to the store begins: what the store was told to have become
  // before is another hand's.
  void beginOwnWrite() { absorb(false); }
  // It ended: what since, its own; then settled.
  void endOwnWrite() {
    absorb(true);
    settle();
  }

  // Looks at what changed since the last settle: kept anew where the store and the folder stand as
  // checked (the files told changed matching their records), forgotten otherwise.
  void settle() {
    if (!watching_) return;
    absorb(false);
    // Nothing watched from here on (a forked child): the stamps as kept tell.
    if (!watching_) return;
    if (verified_ && !names_.empty()) {
      auto database = db::Database::openExistingAtPath(store_);
      verified_ = database && holds_ && holds_(*database, names_);
    }
    names_.clear();
    verified_ ? keep() : forget();
  }

 private:
  KeptStamps(std::string_view file, std::filesystem::path store, std::filesystem::path folder)
      : key_("launchStamp:" + std::string(file)), store_(std::move(store)), folder_(std::move(folder)) {}

  std::filesystem::path notePath() const {
    std::filesystem::path note = store_;
    note += ".changes";
    return note;
  }
  bool writeNote() const {
    base::Value names = base::Value::array();
    for (const auto& name : notedOnDisk_) names.push_back(name);
    const base::Value note = {{"pid", static_cast<std::int64_t>(::getpid())}, {"names", std::move(names)}};
    return base::files::writeAtomically(notePath(), note.dump());
  }
  // The names a note of another process holds; nothing where none stands (or it does not read:
  // the launch's steps then read both whole).
  std::optional<std::set<std::string>> readNote() const {
    const auto text = base::files::read(notePath(), 1 << 20);
    if (!text) return std::nullopt;
    const auto note = base::parseJson(*text);
    if (!note.is_object()) return std::nullopt;
    const auto names = note.find("names");
    if (names == note.end() || !names->is_array() || base::integerValue(base::member(note, "pid")) == ::getpid())
      return std::nullopt;
    std::set<std::string> noted;
    for (const auto& name : *names) {
      if (!name.is_string()) return std::nullopt;
      noted.insert(name.get<std::string>());
    }
    return noted;
  }
  void dropNote() {
    if (!base::files::removeFileInHome(notePath()) && base::files::exists(notePath())) return;
    noteOnDisk_ = false;
    notedOnDisk_.clear();
    keep();
  }

  static std::map<std::string, std::unique_ptr<KeptStamps>, std::less<>>& all() {
    static std::map<std::string, std::unique_ptr<KeptStamps>, std::less<>> stamps;
    return stamps;
  }

  // Takes what the watch told: the store written (by this process's own write, or another
  // hand's), the names of the folder that changed.
  void absorb(bool ownWrite) {
    if (!watching_) return;
    const auto changes = watch_.take();
    if (!changes.watched) {
      // A child of a fork, or a watch that ended: the stamps alone tell from now on.
      watching_ = false;
      return;
    }
    if (!changes.complete) verified_ = false;
    const std::string storeName = store_.filename().string();
    for (const auto& [folder, name] : changes.names) {
      if (folder == 0 && name == storeName && !ownWrite) verified_ = false;
      if (folder == 1) names_.insert(name);
    }
  }

  void keep() const {
    const auto store = base::files::stampOf(store_);
    const auto folder = folder_.empty() ? std::nullopt : base::files::stampOf(folder_);
    if (!store || (!folder_.empty() && !folder)) return forget();
    // Unwatched, a stamp whose content changed within the file clock's step may hide the next
    // change.
    const auto now = base::files::realNowNs();
    if (!watching_ && (!store->settledAt(now) || (folder && !folder->settledAt(now)))) return forget();
    base::Value stamps = {{"store", store->text()}};
    if (folder) stamps["folder"] = folder->text();
    if (base::UserDefaults::standard().objectForKey(key_) != stamps) base::UserDefaults::standard().setObject(stamps, key_);
  }
  void forget() const {
    if (!base::UserDefaults::standard().objectForKey(key_).is_null()) base::UserDefaults::standard().removeObjectForKey(key_);
  }

  bool keptStampsHold() const {
    const auto kept = base::UserDefaults::standard().dictionaryForKey(key_);
    return kept && matches(*kept, "store", store_) && (folder_.empty() || matches(*kept, "folder", folder_));
  }
  static bool matches(const base::Value& kept, const char* name, const std::filesystem::path& path) {
    const auto stamp = base::files::stampOf(path);
    const auto found = kept.find(name);
    return stamp && found != kept.end() && found->is_string() && found->get<std::string>() == stamp->text();
  }

  std::string key_;
  std::filesystem::path store_;
  std::filesystem::path folder_;
  Holds holds_;
  base::FolderWatch watch_;
  bool watching_ = false;
  // The store and the folder stand as the launch read them, but for the application's own writes
  // and the names told since.
  bool verified_ = false;
  std::set<std::string> names_;  // of the folder, told changed since the last settle
  bool storeUnchanged_ = false;
  bool folderUnchanged_ = false;
  std::optional<std::set<std::string>> noted_;  // by an ended process, found by this launch
  // The names the application's own changes under way touch; those of the note on the disk, while
  // one is there.
  std::set<std::string> underWay_;
  std::set<std::string> notedOnDisk_;
  bool noteOnDisk_ = false;
};

// Whether a record names the file `name`: its stored path ends in it, or its address is
// fetched into it (whatever host and port the address holds), the literature host given.
bool namesFile(const std::string& fileUrl, const std::string& filePath, const std::string& name,
               const std::string& literatureHost) {
  return std::filesystem::path(filePath).filename() == name ||
         BlobDownloader::fileNameOf(fileUrl, literatureHost) == name;
}

// The records that may name the file `name`, told by the store itself so that a search reads
// only them: a stored path that is the name or ends in "/" and the name, or an address that ends
// in "=" and the name's last part (a file's name ends in the address's last part, ".pdf" after
// it). Every record namesFile takes is among them.
constexpr const char* kMayNameFile =
    "(filePath = ? OR substr(filePath, -length(?)) = ? OR substr(fileUrl, -length(?)) = ?)";

db::Database::Params mayNameFile(const std::string& name) {
  const std::string inFolder = "/" + name;
  std::string_view last = name;
  if (last.ends_with(".pdf")) last.remove_suffix(4);
  const std::string addressEnd = "=" + std::string(last.substr(last.rfind('=') + 1));
  return {name, inFolder, inFolder, addressEnd, addressEnd};
}

db::Database::Params joined(db::Database::Params first, const db::Database::Params& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

}  // namespace

std::optional<std::vector<std::int64_t>> DownloadRecordStore::recordsOf(db::Database& database,
                                                                        std::string_view table,
                                                                        const std::string& url,
                                                                        const std::string& userid) {
  // An address that names no file has no file to find its record by: only its own does.
  const std::string host = BlobDownloader::literatureHost();
  const auto name = BlobDownloader::fileNameOf(url, host);
  const std::string select = "select rowid as record, fileUrl, filePath from " + std::string(table) + " where userid = ? AND ";
  auto rows = name ? database.query(select + kMayNameFile, joined({userid}, mayNameFile(*name)))
                   : database.query(select + "fileUrl = ?", userid, url);
  std::vector<std::int64_t> found;
  while (rows.next())
    if (!name || namesFile(rows.text("fileUrl"), rows.text("filePath"), *name, host))
      found.push_back(rows.integer("record"));
  if (!rows.ok()) return std::nullopt;
  return found;
}

std::string DownloadRecordStore::byFileIndex(std::string_view table) { return std::string(table) + "ByFile"; }

db::OpenedStore DownloadRecordStore::createDownFieldDb(const Statements& statements,
                                                       const std::filesystem::path& folder,
                                                       const Relist& relist,
                                                       const FilesHold& holds) {
  const std::string table(statements.table);
  KeptStamps& stamp = KeptStamps::of(statements.file, pathOf(statements.file), folder);
  stamp.beginLaunch(holds);
  std::optional<OwnWrite> launching(std::in_place, statements.file);
  auto prepare = [&](db::Database& database, bool isNew) {
    // A file that was there already is a store: without its table (even empty) it is damaged.
    if (!database.hasTable(table) && (!isNew || !database.execute(std::string(statements.create)))) return false;
    // A damaged file may still name its table: its pages must read (unless they are the very
    // pages an earlier launch read whole), and the table must hold the columns the statements
    // name.
    if (isNew || !stamp.storeUnchanged()) {
      auto check = database.query("PRAGMA quick_check");
      if (!check.next() || check.text(0) != "ok") return false;
    }
    return database.query("select fileUrl, filePath, progree, title, userid, state from " + table + " limit 0").ok();
  };
  auto opened = db::openOrStartAnew(pathOf(statements.file), prepare);
  // The indexes only speed the reading: a store that cannot take them now works without them.
  if (opened.database) {
    opened.database->execute(std::string(statements.byDoctor));
    opened.database->execute("CREATE INDEX IF NOT EXISTS " + table + "UnderWay ON " + table + " (state) WHERE state = 1");
    // A start after an ended change finds the records of the names it noted through these alone,
    // and a whole listing those of each name it meets through the index of paths.
    opened.database->execute("CREATE INDEX IF NOT EXISTS " + byFileIndex(table) + " ON " + table + " (filePath)");
    opened.database->execute("CREATE INDEX IF NOT EXISTS " + table + "ByAddress ON " + table + " (fileUrl)");
  }
  bool whole = opened.database != nullptr;
  if (whole && relist && opened.opening == db::Opening::Opened && stamp.noted()) {
    // An ended process noted what its changes touched: those names alone are looked at, and the
    // folder listed whole only where they do not read.
    whole = relist(*opened.database, &*stamp.noted()) || relist(*opened.database, nullptr);
  } else if (whole && relist && !(stamp.unchanged() && opened.opening == db::Opening::Opened)) {
    whole = relist(*opened.database, nullptr);
  }
  launching.reset();
  stamp.launched(whole);
  if (auto aside = setAsideFiles().find(statements.file); aside != setAsideFiles().end()) {
    setAsideFiles().erase(aside);
    if (opened.opening == db::Opening::Opened) opened.opening = db::Opening::StartedAnew;
  }
  // A kept connection is let go unless the file stood as it was.
  if (opened.opening != db::Opening::Opened) ++generationOf(statements.file);
  const std::string store = pathOf(statements.file).string();
  if (opened.database)
    unreadyFiles().erase(store);
  else
    unreadyFiles().insert(store);
  StoreNotice::note(StoreNotice::Kind::Downloads, store, opened.opening);
  return opened;
}

void DownloadRecordStore::keepStamps() { KeptStamps::settleAll(); }

void DownloadRecordStore::changeBegins(std::string_view file, const std::set<std::string>& names) {
  if (auto* kept = KeptStamps::find(file)) kept->beginChange(names);
}

void DownloadRecordStore::changeEnds(std::string_view file, const std::set<std::string>& names) {
  if (auto* kept = KeptStamps::find(file)) kept->endChange(names);
}

DownloadRecordStore::OwnChange::OwnChange(std::string_view file, std::set<std::string> names)
    : file_(file), names_(std::move(names)) {
  changeBegins(file_, names_);
}

DownloadRecordStore::OwnChange::~OwnChange() { changeEnds(file_, names_); }

DownloadRecordStore::OwnWrite::OwnWrite(std::string_view file) : file_(file) {
  if (auto* kept = KeptStamps::find(file_)) kept->beginOwnWrite();
}

DownloadRecordStore::OwnWrite::~OwnWrite() {
  if (auto* kept = KeptStamps::find(file_)) kept->endOwnWrite();
}

std::shared_ptr<db::Database> DownloadRecordStore::db() {
  const unsigned generation = generationOf(statements_.file);
  if (!db_ || generation_ != generation) {
    db_ = db::Database::openExistingAtPath(getPath());
    generation_ = generation;
  }
  // A connection SQLite opened to read, for what its open to write met (a full phone, an I/O
  // error), is opened to write again at its next use: kept so, it would refuse every write of the
  // session once the storage takes writes again.
  if (db_ && db_->readOnlyFor() != db::Failure::None) {
    db::Failure refused = db::Failure::None;
    db_->reopenToWrite(refused);
  }
  return db_;
}

std::map<std::string, std::vector<DownloadRecordStore::Record>, std::less<>>& DownloadRecordStore::unwritten() {
  static std::map<std::string, std::vector<Record>, std::less<>> records;
  return records;
}

bool DownloadRecordStore::ready() {
  static bool readying = false;
  const std::string store = getPath().string();
  if (unreadyFiles().contains(store) && !readying) {
    readying = true;
    LiteratureScreens::createDownloadRecords();
    LiteratureScreens::createArticleStores();
    readying = false;
  }
  if (unreadyFiles().contains(store)) return false;
  auto kept = unwritten().find(store);
  if (kept == unwritten().end()) return true;
  auto records = std::move(kept->second);
  unwritten().erase(kept);
  for (auto record = records.begin(); record != records.end(); ++record) {
    keep(*record);
    if (!unreadyFiles().contains(store)) continue;
    // The store failed again: the rest wait behind the record it refused, in their order.
    auto& waiting = unwritten()[store];
    waiting.insert(waiting.end(), std::next(record), records.end());
    return false;
  }
  return true;
}

bool DownloadRecordStore::isExistUrl(const std::string& key, const std::string& userid) {
  ready();
  auto database = db();
  if (!database) return false;
  if (statements_.existsByTitle) return database->query(std::string(statements_.exists), key, userid).next();
  const auto records = recordsOf(*database, statements_.table, key, userid);
  return records && !records->empty();
}

std::optional<base::Value> DownloadRecordStore::getInfoForUrl(const std::string& fileUrl, const std::string& userid) {
  ready();
  auto database = db();
  if (!database) return std::nullopt;
  // Two records of one file (left by earlier starts) are one download: the one written under
  // this very address tells it, else the first.
  const auto records = recordsOf(*database, statements_.table, fileUrl, userid);
  if (!records || records->empty()) return std::nullopt;
  const std::string select = "select * from " + std::string(statements_.table) + " where rowid = ?";
  std::int64_t telling = records->front();
  for (const auto record : *records) {
    auto candidate = database->query(select, record);
    if (candidate.next() && candidate.text("fileUrl") == fileUrl) {
      telling = record;
      break;
    }
  }
  auto rows = database->query(select, telling);
  if (!rows.next()) return std::nullopt;
  return base::Value{{"filePath", rows.text("filePath")},
                     // A progress that is no number (a text the column kept) says nothing.
                     {"progree", rows.value("progree").is_number() ? base::Value(rows.real("progree")) : base::Value()},
                     {"state", rows.integer("state")},
                     {"title", rows.text("title")},
                     {"userid", rows.text("userid")}};
}

int DownloadRecordStore::updateOrInsertUrl(const std::string& fileUrl, const std::string& filePath, double progree,
                                           int state, const std::string& title, const std::string& userid) {
  // Progress is kept at single precision: 0.3 reads back as 0.30000001192...
  const Record record{fileUrl, filePath, static_cast<double>(static_cast<float>(progree)), state, title, userid};
  if (ready())
    keep(record);
  else
    unwritten()[getPath().string()].push_back(record);
  return 0;
}

void DownloadRecordStore::keep(const Record& record) {
  const OwnWrite own(statements_.file);
  auto written = write(record);
  if (written == Written::RefusedByTheFile && startAnew()) written = write(record);
  if (written == Written::Yes) return;
  // The record waits for the store to work again, and the doctor hears why it is not kept now.
  const std::string store = getPath().string();
  unwritten()[store].push_back(record);
  unreadyFiles().insert(store);
  StoreNotice::note(StoreNotice::Kind::Downloads, store,
                    written == Written::Full               ? db::Opening::Full
                    : written == Written::Lasting          ? db::Opening::Lasting
                    : written == Written::RefusedByTheFile ? db::Opening::DamagedKept
                                                           : db::Opening::NotNow);
  StoreNotice::tellSoon();
}

DownloadRecordStore::Written DownloadRecordStore::write(const Record& r) {
  auto outcome = [](db::Database& database, bool ran) {
    if (ran) return Written::Yes;
    switch (database.lastFailure()) {
      case db::Failure::InTheFile:
        return Written::RefusedByTheFile;
      case db::Failure::Full:
        return Written::Full;
      case db::Failure::Lasting:
        return Written::Lasting;
      default:
        return Written::NotNow;
    }
  };
  auto database = db();
  if (!database) return Written::NotNow;
  if (statements_.existsByTitle) {
    auto found = database->query(std::string(statements_.exists), r.title, r.userid);
    const bool exists = found.next();
    if (!found.ok()) return outcome(*database, false);
    if (exists)
      return outcome(*database, database->execute(std::string(statements_.update), r.fileUrl, r.filePath, r.stored,
                                                  r.state, r.title, r.userid));
  } else {
    // Every record of the file moves, to the address it comes from now.
    const auto records = recordsOf(*database, statements_.table, r.fileUrl, r.userid);
    if (!records) return outcome(*database, false);
    for (const std::int64_t record : *records)
      if (!database->execute(std::string(statements_.update), r.fileUrl, r.stored, r.state, record))
        return outcome(*database, false);
    if (!records->empty()) return Written::Yes;
  }
  database = db::Database::openExistingAtPath(getPath());
  if (!database) return Written::NotNow;
  return outcome(*database, database->execute(std::string(statements_.insert), r.fileUrl, r.filePath, r.stored,
                                              r.state, r.title, r.userid));
}

bool DownloadRecordStore::startAnew() {
  db_.reset();
  if (!db::setAside(getPath())) return false;
  setAsideFiles().emplace(statements_.file);
  // The launch's steps make the new store, list again what the download folder holds and tell
  // the doctor once; the store that stands sound is only opened and checked.
  LiteratureScreens::createDownloadRecords();
  LiteratureScreens::createArticleStores();
  return true;
}

namespace {

// Whether an absolute path lies, as written, inside the current home.
bool isInHome(const std::filesystem::path& path) {
  std::error_code error;
  auto home = std::filesystem::absolute(base::paths::homeLocation(), error).lexically_normal();
  if (error || !path.is_absolute()) return false;
  if (!home.has_filename()) home = home.parent_path();
  const auto normal = path.lexically_normal();
  auto at = normal.begin();
  for (const auto& part : home) {
    if (at == normal.end() || *at != part) return false;
    ++at;
  }
  return at != normal.end();
}

}  // namespace

std::string DownloadRecordStore::fileOf(const std::string& stored) {
  std::error_code error;
  const std::filesystem::path path(stored);
  const bool inHome = isInHome(path);
  if (stored.empty() || (inHome && std::filesystem::exists(std::filesystem::symlink_status(path, error))))
    return stored;
  // A file of another home (this one moved or copied) is never this home's to open or remove.
  const auto name = path.filename();
  if (name.empty() || name == "." || name == "..") return inHome ? stored : std::string();
  const auto moved = BlobDownloader::downloadFolder() / name;
  return inHome && !std::filesystem::exists(std::filesystem::symlink_status(moved, error)) ? stored : moved.string();
}

void DownloadRecordStore::pauseStopped(const std::function<bool(const std::string& url)>& runs) {
  auto database = db();
  if (!database) return;
  const OwnWrite own(statements_.file);
  const std::string table(statements_.table);
  std::set<std::string> stopped;
  // Through the index of the records under way: a launch reads those alone.
  auto running = database->query("select fileUrl from " + table + " where state = 1");
  while (running.next())
    if (std::string url = running.text("fileUrl"); !runs(url)) stopped.insert(std::move(url));
  if (stopped.empty()) return;
  db::Transaction together(*database);
  for (const auto& url : stopped)
    database->execute("update " + table + " set state = 0 where state = 1 AND fileUrl = ?", url);
  together.commit();
}

DownloadRecordStore::Listing::Listing(DownloadRecordStore& store, bool finished)
    : store_(store), finished_(finished), pid_(DoctorInfo::doctorInfo().pid) {}

bool DownloadRecordStore::Listing::readMore(std::size_t count) {
  if (complete_ || count == 0) return true;
  store_.ready();
  auto database = db::Database::openExistingAtPath(store_.getPath());
  if (!database) return false;
  const std::string select = "select rowid as record, fileUrl, filePath, title, progree from " +
                             std::string(store_.statements_.table) +
                             " where state = ? AND userid = ? AND rowid > ? order by rowid limit ?";
  const std::size_t wanted = rows_.size() + std::min(count, std::numeric_limits<std::size_t>::max() - rows_.size());
  // A second record of a listed file adds no row: read on until the rows are there.
  while (rows_.size() < wanted && !complete_) {
    const auto page = static_cast<std::int64_t>(
        std::min<std::size_t>(wanted - rows_.size(), std::numeric_limits<std::int64_t>::max()));
    auto result = database->query(select, finished_ ? 2 : 1, pid_, after_, page);
    std::int64_t read = 0;
    while (result.next()) {
      ++read;
      after_ = result.integer("record");
      add({result.text("fileUrl"), fileOf(result.text("filePath")), result.text("title"), result.text("progree")});
    }
    if (!result.ok()) return false;
    complete_ = read < page;
  }
  return true;
}

void DownloadRecordStore::Listing::add(Row row) {
  const std::string name = std::filesystem::path(row.filePath).filename().string();
  const auto [at, first] = rowOfFile_.emplace(row.filePath, rows_.size());
  if (name.empty() || first) {
    rows_.push_back(std::move(row));
    return;
  }
  // A second record of one file (an earlier start took it for a download it had no record of)
  // is the same download, listed once, by the guide's title rather than by the file's name.
  if (rows_[at->second].title == name && row.title != name) rows_[at->second] = std::move(row);
}

void DownloadRecordStore::Listing::erase(std::size_t index) {
  if (index >= rows_.size()) return;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  for (auto file = rowOfFile_.begin(); file != rowOfFile_.end();) {
    if (file->second == index) {
      file = rowOfFile_.erase(file);
      continue;
    }
    if (file->second > index) --file->second;
    ++file;
  }
}

std::vector<DownloadRecordStore::Row> DownloadRecordStore::rows(bool finished) {
  Listing listing(*this, finished);
  listing.readMore(std::numeric_limits<std::size_t>::max());
  return listing.rows();
}

bool DownloadRecordStore::deleteRecord(const std::string& key, bool byAddress, const std::string& userid) {
  ready();
  auto database = db::Database::openExistingAtPath(getPath());
  if (!database) return false;
  const std::string table(statements_.table);
  // A row of the lists names its file as fileOf found it; the record keeps it as stored. An
  // address leads to the file it is fetched into, whatever host and port it holds: every record
  // of the doctor's of that file is the row's.
  const std::string host = BlobDownloader::literatureHost();
  const auto name = byAddress ? BlobDownloader::fileNameOf(key, host) : std::nullopt;
  // The store hands only the records that may be the row's: those of its file's name.
  const std::string keyName = std::filesystem::path(key).filename().string();
  const bool byName = !byAddress && !keyName.empty() && keyName != "." && keyName != "..";
  const std::string select = "select rowid as record, fileUrl, filePath from " + table + " where userid = ?";
  auto rows = name     ? database->query(select + " AND " + kMayNameFile, joined({userid}, mayNameFile(*name)))
              : byName ? database->query(select + " AND (filePath = ? OR " + kMayNameFile + ")",
                                         joined({userid, key}, mayNameFile(keyName)))
                       : database->query(select, userid);
  std::set<std::int64_t> records;
  std::set<std::string> files;
  while (rows.next()) {
    std::string file = rows.text("filePath");
    const std::string url = rows.text("fileUrl");
    const bool ofTheRow = !byAddress ? file == key || fileOf(file) == key
                          : name     ? namesFile(url, file, *name, host)
                                     : url == key;
    if (!ofTheRow) continue;
    records.insert(rows.integer("record"));
    files.insert(std::move(file));
  }
  if (!rows.ok()) return false;
  std::set<std::string> names;
  for (const auto& file : files) names.insert(std::filesystem::path(fileOf(file)).filename().string());
  const OwnChange change(statements_.file, std::move(names));
  const OwnWrite own(statements_.file);
  for (const std::int64_t record : records)
    if (!database->execute("delete from " + table + " where rowid = ?", record)) return false;
  for (const auto& file : files) removeUnrecordedFile(*database, file, host);
  return true;
}

void DownloadRecordStore::removeUnrecordedFile(db::Database& database, const std::string& file,
                                               const std::string& literatureHost) {
  // Only a file of the download folder goes, only when no other record (of any doctor) still
  // names it, and only a regular file lying inside the home as resolved: a link put in the way
  // never leads the removal out of it, and a folder is never taken for a file.
  const std::filesystem::path path(fileOf(file));
  if (path.parent_path() != BlobDownloader::downloadFolder()) return;
  const std::string name = path.filename().string();
  auto others = database.query("select fileUrl, filePath from " + std::string(statements_.table) +
                                   " where filePath = ? OR filePath = ? OR " + kMayNameFile,
                               joined({file, path.string()}, mayNameFile(name)));
  while (others.next()) {
    const std::string other = others.text("filePath");
    if (other == file || fileOf(other) == path.string() ||
        namesFile(others.text("fileUrl"), other, name, literatureHost))
      return;
  }
  if (!others.ok()) return;
  // What the doctor deleted stays deleted after a power cut: a whole file found again with its
  // record of being whole would be listed again at the next start.
  base::files::LastingChanges removed;
  if (!base::files::removeRegularFileInside(base::paths::homeLocation(), path)) return;
  net::ResumeRecord::remove(path);
  GuideTitle::remove(path);
}
