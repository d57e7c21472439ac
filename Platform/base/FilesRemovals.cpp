#include "base/Files.h"

// What takes an entry from its name: removals (a file, a link, a whole folder, what a dead
// process left half-written) and moves aside, with the few aside copies of a name kept (Files.h).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "base/Clock.h"
#include "base/DurableSteps.h"
#include "base/FileCalls.h"
#include "base/FileNames.h"
#include "base/FilesInternal.h"
#include "base/FirstFailure.h"
#include "base/Log.h"
#include "base/Paths.h"

namespace base::files {

namespace {

// However many asides a name has had, the next one takes a name of its own; past this many the
// folder is taken for one that something keeps filling, and nothing more is moved.
constexpr unsigned kAsideNames = 1000;

// Renames `from` of the open folder to `to`, never over what stands there; 0, or the error.
int renameNoReplace(int dir, const std::string& from, const std::string& to) {
  if (const int failure = stepAt(durable::Kind::Rename, dir, from)) return failure;
  if (retryInterrupted([&] { return ::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE); }) == 0) return 0;
  int failure = errno;
  if (failure == EINVAL || failure == ENOSYS) {
    // A file system that cannot rename without replacing: a second name is made only where
    // none is, and then the first one goes.
    if (retryInterrupted([&] { return ::linkat(dir, from.c_str(), dir, to.c_str(), 0); }) == 0) {
      if (::unlinkat(dir, from.c_str(), 0) == 0) return 0;
      failure = errno;
      ::unlinkat(dir, to.c_str(), 0);
    } else {
      failure = errno;
    }
  }
  return failure;
}

// Whether the open folder holds an entry of that name (a link counts, whatever it leads to).
bool standsAt(int dir, const std::string& name) {
  struct stat st {};
  return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The removal of the entry `name` of the open folder as a durable step, when something stands there
// to remove.
int removalStep(int dir, const std::string& name) {
  return durable::watched() && standsAt(dir, name) ? stepAt(durable::Kind::Remove, dir, name) : 0;
}

// Whether `rest`, what follows "<name><family>" in an entry's name, is what moveAsideAt adds:
// digits (a stamp; none for a family without one), then perhaps "-<number>". The stamp and the
// number (1 without one) when it is.
std::optional<std::pair<std::uint64_t, std::uint64_t>> asideNumbers(std::string_view rest) {
  const auto digits = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const auto value = [](std::string_view text) {
    std::uint64_t number = 0;
    for (const char c : text) number = number > UINT64_MAX / 10 ? UINT64_MAX : number * 10 + static_cast<unsigned>(c - '0');
    return number;
  };
  const auto dash = rest.find('-');
  const std::string_view stamp = rest.substr(0, dash);
  const std::string_view count = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
  if (!digits(stamp) || (dash != std::string_view::npos && (count.empty() || !digits(count)))) return std::nullopt;
  return std::make_pair(value(stamp), count.empty() ? std::uint64_t{1} : value(count));
}

// Removes the entry `name` of the open folder: a folder with all it holds (each opened without
// following a link, so only what lies in it goes), anything else by its own name.
bool removeEntryAt(int dir, const std::string& name) {
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (stepAt(durable::Kind::Remove, dir, name) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    const int sub = retryInterrupted([&] { return ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    if (sub < 0) return false;
    // Every entry is tried; what stops the folder's removal is the first that stayed.
    FirstFailure emptied;
    for (const auto& entry : entriesOf(sub)) emptied.note(removeEntryAt(sub, entry.first));
    ::close(sub);
    if (!emptied.answer()) return false;
    return ::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
  }
  return ::unlinkat(dir, name.c_str(), 0) == 0 || errno == ENOENT;
}

// Removes the file or link `name` of the open folder (never what a link leads to, never a
// folder); true when no file or link stands there, else errno says why.
bool removeFileOrLinkAt(int dir, const std::string& name) {
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return true;
  const int refused = stepAt(durable::Kind::Remove, dir, name);
  const bool unlinked = refused == 0 && ::unlinkat(dir, name.c_str(), 0) == 0;
  if (unlinked) changedIn(dir);
  const bool removed = unlinked || errno == ENOENT;
  if (!removed) {
    const int failure = errno;
    logWarning() << "cannot remove " << name << ": " << std::strerror(failure);
    errno = failure;
  }
  return removed;
}

// What an unreadable file is moved aside to: its name, this, and the moment in milliseconds;
// and what an earlier version moved it to, unmarked.
constexpr const char* kUnreadableSuffix = "#unreadable-";
constexpr const char* kEarlierUnreadableSuffix = ".unreadable-";

// The most a record of temporaries is read of: a dead process's pending temporaries, each a path.
constexpr std::size_t kLongestTemporariesRecord = 16u << 20;

// Removes the temporary at `entry` (relative to the home) that a dead process recorded, a file or
// a link standing at its name (never what a link leads to), its folder reached as the write rule
// reaches it; whether something went.
bool removeRecordedTemporary(std::string_view entry) {
  const fs::path relative(entry);
  const std::string name = relative.filename().string();
  if (!temporaryStem(name) || !isPlainName(name)) return false;
  bool missing = false;
  const int dir = openFolderInHome(homeAsAsked() / relative.parent_path(), false, false, missing);
  if (dir < 0) return false;
  const bool stood = standsAt(dir, name);
  const bool removed = stood && removeFileOrLinkAt(dir, name) && !standsAt(dir, name);
  ::close(dir);
  return removed;
}

// The folders whose every name the application chose: there an earlier version's temporary
// ("NAME.tmp.PID.N", unmarked) can be nothing else.
std::vector<fs::path> ownFolders() { return {paths::preferences(), paths::library() / "SecureStore"}; }

}  // namespace

// Renames the entry `name` of the open folder to the first free one of "<name><suffix>",
// "<name><suffix>-2", …, never over what stands there, and each of its companions that stands
// ("<name><companion>") to the name taken plus the same companion: a number is taken only where
// all of its names are free, and when a companion cannot follow, what moved goes back. The name
// taken, or nothing.
std::optional<std::string> moveAsideAt(int dir, const std::string& name, const std::string& suffix,
                                       const std::vector<std::string>& companions) {
  std::vector<std::string> standing;
  for (const auto& companion : companions)
    if (standsAt(dir, name + companion)) standing.push_back(companion);
  for (unsigned n = 1; n <= kAsideNames; ++n) {
    const std::string aside = name + suffix + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (std::any_of(standing.begin(), standing.end(),
                    [&](const std::string& companion) { return standsAt(dir, aside + companion); }))
      continue;
    const int failure = renameNoReplace(dir, name, aside);
    if (failure == EEXIST) continue;
    if (failure != 0) {
      logWarning() << "cannot move " << name << " aside: " << std::strerror(failure);
      return std::nullopt;
    }
    changedIn(dir);
    for (auto moved = standing.begin(); moved != standing.end(); ++moved) {
      if (const int lost = renameNoReplace(dir, name + *moved, aside + *moved); lost != 0) {
        logWarning() << "cannot move " << name << *moved << " aside with " << name << ": " << std::strerror(lost)
                     << "; nothing is moved";
        for (auto back = standing.begin(); back != moved; ++back) renameNoReplace(dir, aside + *back, name + *back);
        renameNoReplace(dir, aside, name);
        return std::nullopt;
      }
    }
    return aside;
  }
  logWarning() << "cannot move " << name << " aside: every name for it is taken";
  return std::nullopt;
}

// Of the entries of the open folder moved aside from `name` under `family`, keeps the `keep` set
// aside last, `taken` always among them, and removes the others, each with its companions. Set
// aside last is the last renamed (a rename marks the entry's change time), then the later stamp
// and number in its name.
void keepNewestAsidesAt(int dir, const std::string& name, const std::string& family, const std::string& taken,
                        const std::vector<std::string>& companions, std::size_t keep) {
  struct Aside {
    std::string name;
    timespec changed{};
    std::pair<std::uint64_t, std::uint64_t> numbers;
  };
  const std::string prefix = name + family;
  std::vector<Aside> asides;
  for (const auto& entry : entriesOf(dir)) {
    const std::string& entryName = entry.first;
    if (entryName == taken || !entryName.starts_with(prefix)) continue;
    const auto numbers = asideNumbers(std::string_view(entryName).substr(prefix.size()));
    struct stat st {};
    if (!numbers || ::fstatat(dir, entryName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)))
      continue;
    asides.push_back({entryName, st.st_ctim, *numbers});
  }
  if (asides.size() < keep) return;
  std::sort(asides.begin(), asides.end(), [](const Aside& a, const Aside& b) {
    if (a.changed.tv_sec != b.changed.tv_sec) return a.changed.tv_sec > b.changed.tv_sec;
    if (a.changed.tv_nsec != b.changed.tv_nsec) return a.changed.tv_nsec > b.changed.tv_nsec;
    return a.numbers > b.numbers;
  });
  // The one just taken is the newest; the others fill the rest of the places.
  for (auto older = asides.begin() + static_cast<std::ptrdiff_t>(keep > 0 ? keep - 1 : 0); older != asides.end();
       ++older) {
    for (const auto& companion : companions) {
      const std::string follower = older->name + companion;
      if (standsAt(dir, follower) && removalStep(dir, follower) == 0) ::unlinkat(dir, follower.c_str(), 0);
    }
    if (removalStep(dir, older->name) == 0 && ::unlinkat(dir, older->name.c_str(), 0) == 0) {
      changedIn(dir);
      logWarning() << "removed " << older->name << ": only the " << keep << " newest aside copies of " << name
                   << " are kept";
    }
  }
}

bool remove(const fs::path& path) {
  // A folder named with a trailing slash is the folder.
  const fs::path target = path.has_filename() ? path : path.parent_path();
  bool missing = false;
  const int dir = openHolder(target, false, missing);
  if (dir < 0) return missing;
  const std::string name = target.filename().string();
  const bool stood = standsAt(dir, name);
  const bool removed = removeEntryAt(dir, name);
  if (stood) changedIn(dir);
  ::close(dir);
  return removed;
}

bool removeRegularFileInside(const fs::path& folder, const fs::path& file) {
  const std::string name = file.filename().string();
  if (!isPlainName(name)) return false;
  std::error_code ec;
  const fs::path realFolder = fs::canonical(folder, ec);
  if (ec) return false;
  const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int dir = retryInterrupted([&] { return ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (dir < 0) return false;
  // The removal goes through the open folder, so a link swapped in after the check cannot lead it elsewhere.
  struct stat st {};
  bool removed = false;
  if (!inside(placeOf(dir), realFolder))
    logWarning() << "not changing " << file.string() << ": it leads out of " << folder.string();
  else if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
    logWarning() << "not changing " << file.string() << ": not a regular file";
  else
    removed = removalStep(dir, name) == 0 && ::unlinkat(dir, name.c_str(), 0) == 0;
  if (removed) changedIn(dir);
  ::close(dir);
  return removed;
}

bool removeFileInHome(const fs::path& path) {
  bool missing = false;
  const int dir = openHolderInHome(path, false, missing);
  if (dir < 0) return missing;
  // Without AT_REMOVEDIR a folder stays (EISDIR); a link goes, what it leads to stays.
  const bool unlinked =
      removalStep(dir, path.filename().string()) == 0 && ::unlinkat(dir, path.filename().c_str(), 0) == 0;
  const bool removed = unlinked || errno == ENOENT;
  if (!removed) logWarning() << "not removing " << path.string() << ": " << std::strerror(errno);
  if (unlinked) changedIn(dir);
  ::close(dir);
  return removed;
}

bool renameInHome(const fs::path& path, const std::string& name, bool replace) {
  if (!isPlainName(name)) {
    errno = EINVAL;
    return false;
  }
  bool missing = false;
  const int dir = openHolderInHome(path, false, missing);
  if (dir < 0) {
    if (missing) errno = ENOENT;
    return false;
  }
  const std::string from = path.filename().string();
  const auto isFolder = [dir](const std::string& entry) {
    struct stat st {};
    return ::fstatat(dir, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
  };
  int failure = 0;
  if (!standsAt(dir, from)) {
    failure = ENOENT;
  } else if (isFolder(from) || (replace && isFolder(name))) {
    failure = EISDIR;
  } else if (!replace) {
    failure = renameNoReplace(dir, from, name);
  } else if ((failure = stepAt(durable::Kind::Rename, dir, from)) == 0 &&
             retryInterrupted([&] { return ::renameat(dir, from.c_str(), dir, name.c_str()); }) != 0) {
    failure = errno;
  }
  if (failure == 0) changedIn(dir);
  else if (failure != ENOENT) logWarning() << "not renaming " << path.string() << ": " << std::strerror(failure);
  ::close(dir);
  errno = failure;
  return failure == 0;
}

bool removeHardLinkedInHome(const fs::path& path) {
  bool missing = false;
  const int dir = openHolderInHome(path, false, missing);
  if (dir < 0) return false;
  struct stat st {};
  const std::string name = path.filename().string();
  const bool shared =
      ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
  const bool removed = shared && removalStep(dir, name) == 0 && ::unlinkat(dir, name.c_str(), 0) == 0;
  if (removed) {
    logWarning() << path.string() << " had other names: that name is removed, the file they keep stays";
    changedIn(dir);
  }
  ::close(dir);
  return removed;
}

bool removeFileAt(int dir, const std::string& name) { return removeFileOrLinkAt(dir, name); }

std::size_t removeLeftTemporaries() {
  bool missing = false;
  std::size_t removed = 0;
  if (const int tmp = openFolderInHome(paths::tmp(), false, false, missing); tmp >= 0) {
    const std::string own = ownTemporariesRecord();
    for (const auto& [entry, folder] : entriesOf(tmp)) {
      if (entry == own) continue;
      if (!folder && entry.starts_with(kTemporariesRecord)) {
        const std::string& record = entry;
        const int fd = retryInterrupted([&] { return ::openat(tmp, record.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
          if (const auto recorded = readUpTo(fd, kLongestTemporariesRecord)) {
            // An empty name ends what the record tells; what lies after it was released.
            std::string_view rest = *recorded;
            for (auto end = rest.find('\0'); end != std::string_view::npos && end > 0; end = rest.find('\0')) {
              if (removeRecordedTemporary(rest.substr(0, end))) ++removed;
              rest.remove_prefix(end + 1);
            }
          }
        if (fd >= 0) ::close(fd);
      }
      // The record goes last: a start ended before it reads it again.
      if (removeEntryAt(tmp, entry)) ++removed;
    }
    ::close(tmp);
  }
  for (const auto& folder : ownFolders()) {
    const int dir = openFolderInHome(folder, false, false, missing);
    if (dir < 0) continue;
    for (const auto& [entry, isFolder] : entriesOf(dir))
      if (!isFolder && earlierTemporaryStem(entry) && removeFileOrLinkAt(dir, entry)) ++removed;
    ::close(dir);
  }
  if (removed > 0) logInfo() << "start: removed " << removed << " files an earlier process left half-written";
  return removed;
}

bool removeCopiesOf(const fs::path& path) {
  bool missing = false;
  const int dir = openHolder(path, false, missing);
  if (dir < 0) return missing;
  const std::string name = path.filename().string();
  // A long name's temporary holds it fitted to the room its suffix leaves.
  const auto isCopy = [&](const std::string& entry, const std::optional<std::string>& stem, const char* asideSuffix) {
    if (stem && (*stem == name || *stem == fittedName(name, kLongestName - (entry.size() - stem->size())))) return true;
    const std::string aside = name + asideSuffix;
    return entry.starts_with(aside) && asideNumbers(std::string_view(entry).substr(aside.size())).has_value();
  };
  FirstFailure gone;
  for (const auto& [entry, folder] : entriesOf(dir)) {
    // A folder holds nothing this file held: no copy of it.
    if (folder) continue;
    // Beside a file whose name the application chose, an earlier version's unmarked names are its own too.
    if (!isCopy(entry, temporaryStem(entry), kUnreadableSuffix) &&
        !isCopy(entry, earlierTemporaryStem(entry), kEarlierUnreadableSuffix))
      continue;
    gone.note(removeFileOrLinkAt(dir, entry));
  }
  ::close(dir);
  return gone.answer();
}

std::optional<std::string> moveAsideInHome(const fs::path& path, const std::string& suffix,
                                           const std::vector<std::string>& companions) {
  bool missing = false;
  const std::string name = path.filename().string();
  if (!isPlainName(name + suffix)) return std::nullopt;
  for (const auto& companion : companions)
    if (!isPlainName(name + suffix + companion)) return std::nullopt;
  const int dir = openHolderInHome(path, false, missing);
  if (dir < 0) return std::nullopt;
  const auto movable = [&](const std::string& entry) {
    struct stat st {};
    return ::fstatat(dir, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode) ||
           S_ISLNK(st.st_mode);
  };
  struct stat st {};
  std::optional<std::string> aside;
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    logWarning() << "cannot move " << path.string() << " aside: " << std::strerror(errno);
  else if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    logWarning() << "not moving " << path.string() << " aside: neither a file nor a link";
  else if (!std::all_of(companions.begin(), companions.end(),
                        [&](const std::string& companion) { return movable(name + companion); }))
    logWarning() << "not moving " << path.string() << " aside: one of its companions is neither a file nor a link";
  else
    aside = moveAsideAt(dir, name, suffix, companions);
  ::close(dir);
  return aside;
}

std::optional<std::string> setAsideUnreadable(const fs::path& path) {
  const auto stamp = std::to_string(static_cast<long long>(Clock::current().wallNow() * 1000));
  const auto aside = moveAsideInHome(path, kUnreadableSuffix + stamp);
  if (aside) {
    logError() << path.string() << " does not read; moved aside to " << *aside << ", never to be written over";
    keepNewestAsides(path, kUnreadableSuffix, *aside);
  } else {
    logError() << path.string() << " does not read and cannot be moved aside; nothing is written over it";
  }
  return aside;
}

void keepNewestAsides(const fs::path& path, const std::string& family, const std::string& taken,
                      const std::vector<std::string>& companions) {
  bool missing = false;
  const int dir = openHolderInHome(path, false, missing);
  if (dir < 0) return;
  keepNewestAsidesAt(dir, path.filename().string(), family, taken, companions, kAsideCopiesKept);
  ::close(dir);
}

}  // namespace base::files
