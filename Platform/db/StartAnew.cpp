#include "db/StartAnew.h"

#include <unistd.h>

#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "base/Clock.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/FirstFailure.h"
#include "base/Log.h"
#include "db/Rows.h"

namespace db {

namespace {

namespace fs = std::filesystem;

// A journal holds committed or half-written pages of its store: it goes where its store goes.
const std::vector<std::string> kJournals = {"-wal", "-journal"};
constexpr const char* kIndex = "-shm";
// What a damaged store is renamed to, before the moment it went aside.
constexpr const char* kDamagedAside = "#corrupt-";

fs::path beside(const fs::path& path, const char* suffix) {
  auto companion = path;
  companion += suffix;
  return companion;
}

// Whether the entry at `path` is a link, or a regular file with other names: never the store's own.
bool isLinkOrShared(const fs::path& path) {
  std::error_code error;
  const auto status = fs::symlink_status(path, error);
  if (error) return false;
  if (fs::is_symlink(status)) return true;
  return fs::is_regular_file(status) && fs::hard_link_count(path, error) > 1 && !error;
}

// Whether the store's own entry, and its journals, are its own: a store that is a link, a file
// with other names or anything but a file is damaged, and so is one whose journal has other
// names (what it holds is the store's, what is written there may reach elsewhere). A link at a
// journal's name, and an index with other names, only stop or lead its writes: they go aside.
bool ownsItsFiles(const fs::path& path) {
  std::error_code error;
  const auto status = fs::symlink_status(path, error);
  if (fs::exists(status) && (!fs::is_regular_file(status) || isLinkOrShared(path))) return false;
  for (const char* suffix : {"-wal", "-journal", kIndex}) {
    const auto companion = beside(path, suffix);
    const auto found = fs::symlink_status(companion, error);
    if (!fs::exists(found)) continue;
    if (fs::is_symlink(found) || (suffix == std::string(kIndex) && isLinkOrShared(companion))) {
      const auto aside = base::files::moveAsideInHome(companion, base::files::kLinkAside);
      if (!aside) return false;
      base::logWarning() << "db: the link at " << companion.string() << " was moved aside to " << *aside;
      base::files::keepNewestAsides(companion, base::files::kLinkAside, *aside);
    } else if (!fs::is_regular_file(found) || isLinkOrShared(companion)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool setAside(const fs::path& path) {
  const auto stamp = std::to_string(static_cast<long long>(base::Clock::current().wallNow() * 1000));
  const auto aside = base::files::moveAsideInHome(path, kDamagedAside + stamp, kJournals);
  if (!aside) {
    base::logError() << "db: " << path.string() << " is damaged and cannot be moved aside; it is not used";
    return false;
  }
  base::files::removeFileInHome(beside(path, kIndex));
  base::logError() << "db: " << path.string() << " is damaged; moved aside with its journals to " << *aside
                   << " and started anew";
  base::files::keepNewestAsides(path, kDamagedAside, *aside, kJournals);
  return true;
}

bool removeWhole(const fs::path& path) {
  base::FirstFailure gone;
  gone.note(base::files::remove(path));
  for (const auto& journal : kJournals) gone.note(base::files::remove(beside(path, journal.c_str())));
  gone.note(base::files::remove(beside(path, kIndex)));
  return gone.answer();
}

Opening openingOf(Failure failure) {
  switch (failure) {
    case Failure::None:
      return Opening::Opened;
    case Failure::InTheFile:
      return Opening::DamagedKept;
    case Failure::Full:
      return Opening::Full;
    case Failure::Lasting:
      return Opening::Lasting;
    case Failure::NotNow:
    case Failure::OfTheCall:
      break;
  }
  return Opening::NotNow;
}

bool holdsAnUnfinishedCommit(const fs::path& path) {
  const auto head = base::files::read(beside(path, "-journal"), 1);
  return head && !head->empty() && (*head)[0] != 0;
}

namespace {

// A rollback journal whose first byte is zero (or that holds none) holds no transaction: SQLite
// takes a journal for hot only when its first byte is not (pager.c, hasHotJournal), and leaves a
// spent one where it stands, its header zeroed, when a process ended after it committed or
// before it wrote one (a store held alone keeps its journal so between its transactions). Left
// there, every later open looks it up and reads it again until the next write. The first open of
// a store in a process, which holds the home alone and no connection to the store yet, removes
// it; a hot one stays for SQLite to roll back.
void removeSpentJournal(const fs::path& path) {
  static std::mutex mutex;
  static std::set<fs::path> looked;
  static pid_t lookedBy = 0;
  {
    std::lock_guard lock(mutex);
    // A child of a fork is a process of its own: it looks again.
    if (lookedBy != ::getpid()) {
      looked.clear();
      lookedBy = ::getpid();
    }
    if (!looked.insert(path).second) return;
  }
  const fs::path journal = beside(path, "-journal");
  if (!base::files::read(journal, 1) || holdsAnUnfinishedCommit(path)) return;
  if (base::files::removeFileInHome(journal)) base::logInfo() << "db: removed the spent journal of " << path.string();
}

}  // namespace

OpenedStore openOrStartAnew(const fs::path& path, const std::function<bool(Database&, bool isNew)>& prepare) {
  // A store whose folder cannot be reached (a link out of the home on the way) is nobody's to
  // judge: it stays as it is.
  if (!base::files::resolvedPath(path)) return {nullptr, openingOf(failureOfSystemError(errno))};
  if (ownsItsFiles(path)) {
    removeSpentJournal(path);
    // An empty file is no store (SQLite reads it as an empty database): one left by a start that
    // found no room is made anew in its place, as a missing one is, and is no damage. Pages its
    // WAL holds are a store's all the same.
    std::error_code error;
    const bool isNew = !fs::exists(fs::symlink_status(path, error)) ||
                       (base::files::size(path) == 0 && base::files::size(beside(path, "-wal")) == 0);
    Failure why = Failure::None;
    auto database = Database::openAtPath(path, why);
    if (database) {
      // A store whose first commit a power cut undid is empty once SQLite has rolled its journal
      // back: as new as an empty file, never damaged.
      bool empty = isNew;
      if (!empty) {
        auto pages = database->query("PRAGMA page_count");
        empty = pages.next() && pages.integer(0) == 0;
      }
      if (prepare(*database, empty)) return {std::move(database), Opening::Opened};
      why = database->lastFailure();
      database.reset();
    }
    if (why == Failure::Full || why == Failure::Lasting || why == Failure::NotNow) {
      // The file made for a new store, still empty, goes: the next open finds none, as this one did.
      if (isNew && base::files::size(path) == 0) base::files::removeFileInHome(path);
      base::logError() << "db: " << path.string() << " cannot be opened now"
                       << (why == Failure::Full ? ": the storage is full" : "") << "; it is kept as it is";
      return {nullptr, openingOf(why)};
    }
  }
  if (!setAside(path)) return {nullptr, Opening::DamagedKept};
  auto database = Database::openAtPath(path);
  if (database && prepare(*database, true)) return {std::move(database), Opening::StartedAnew};
  return {nullptr, Opening::DamagedKept};
}

OpenedStore openOrStartAnew(const fs::path& path, const std::function<bool(Database&)>& prepare) {
  return openOrStartAnew(path, [&prepare](Database& database, bool) { return prepare(database); });
}

}  // namespace db
