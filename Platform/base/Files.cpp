#include "base/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/Clock.h"
#include "base/DurableSteps.h"
#include "base/FileCalls.h"
#include "base/FileNames.h"
#include "base/FirstFailure.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/Storage.h"

namespace base::files {

namespace {

bool inside(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty() && std::next(f) == folder.end()) break;  // a folder written with a trailing slash
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

// Where the home asked for really lies, its links resolved, once a process and home: resolving it
// costs a call a component of its path, and every file call of the home starts there. Resolved
// again only where it is not there any more (`stale`: the place given last did not open).
fs::path realHomeOf(const fs::path& home, std::error_code& ec, const fs::path& stale = {}) {
  struct Resolved {
    std::mutex mutex;
    fs::path asked, real;
  };
  // Never destroyed: the settings' exit handler (UserDefaults.h) writes through it after the
  // objects of the process have gone.
  static auto* const resolved = new Resolved;
  std::lock_guard lock(resolved->mutex);
  ec.clear();
  if (resolved->asked == home && !resolved->real.empty() && resolved->real != stale) return resolved->real;
  fs::path real = fs::canonical(home, ec);
  if (ec) return {};
  resolved->asked = home;
  resolved->real = real;
  return real;
}

// The open file, when it is a regular file that may be read from `path`; -1 otherwise.
int openRegular(const fs::path& path) {
  std::error_code ec;
  const fs::path asked = fs::absolute(path, ec).lexically_normal();
  const fs::path home = fs::absolute(paths::homeLocation(), ec).lexically_normal();
  // Opening a FIFO must not wait for a writer: O_NONBLOCK, then it is refused below.
  int fd = retryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); });
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    logWarning() << "not reading " << path.string() << ": not a regular file";
    return -1;
  }
  // The app's own resources may be links to where it was installed, even when the bundle lies in the home.
  const fs::path bundle = fs::absolute(Bundle::main().resourcePath(), ec).lexically_normal();
  if (inside(asked, home) && !(!bundle.empty() && inside(asked, bundle))) {
    const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    const fs::path realHome = ec ? fs::path() : realHomeOf(home, ec);
    if (ec || !inside(opened, realHome)) {
      ::close(fd);
      logWarning() << "not reading " << path.string() << ": it leads out of the home";
      return -1;
    }
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// How many times a read the device failed with an I/O error is made before the file is called
// unreadable: a device's error may pass at the next try, and a file called unreadable is set
// aside by its reader, its settings or its doctor's record lost to the run.
constexpr int kReadTries = 4;

// Up to `limit` bytes of the open file; nullopt on a read error that stays. Room for the `expected`
// bytes (its size, where known) is made at once, so a large file is not copied as it grows.
std::optional<std::string> readUpTo(int fd, std::uint64_t limit, std::uint64_t expected = 0) {
  std::string bytes;
  int tries = 0;
  // What the file holds by its size is read straight into its place, in as few calls as the
  // system takes: a file costs its own read, whatever its size.
  bytes.resize(static_cast<std::size_t>(std::min(expected, limit)));
  for (std::size_t read = 0; read < bytes.size();) {
    const ssize_t n = readAt(fd, bytes.data() + read, bytes.size() - read, read);
    if (n < 0 && errno == EIO && ++tries < kReadTries) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) {
      bytes.resize(read);
      return bytes;
    }
    tries = 0;
    read += static_cast<std::size_t>(n);
  }
  char buffer[64 * 1024];
  while (bytes.size() < limit) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, limit - bytes.size()));
    const ssize_t n = readAt(fd, buffer, want, bytes.size());
    if (n < 0 && errno == EIO && ++tries < kReadTries) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    tries = 0;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

std::optional<std::string> read(const fs::path& path, SizeCap cap) {
  const int fd = openRegular(path);
  if (fd < 0) return std::nullopt;
  const auto limit = static_cast<std::uint64_t>(cap);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    logWarning() << "not reading " << path.string() << ": larger than " << limit << " bytes";
    return std::nullopt;
  }
  // One byte past the cap tells a file that grew while it was read from one that fits.
  auto bytes = readUpTo(fd, limit + 1, static_cast<std::uint64_t>(st.st_size) + 1);
  ::close(fd);
  if (bytes && bytes->size() > limit) {
    logWarning() << "not reading " << path.string() << ": larger than " << limit << " bytes";
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> read(const fs::path& path) { return read(path, SizeCap::Media); }

std::optional<std::string> read(const fs::path& path, std::size_t maxBytes) {
  const int fd = openRegular(path);
  if (fd < 0) return std::nullopt;
  auto bytes = readUpTo(fd, maxBytes);
  ::close(fd);
  return bytes;
}

bool exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool isDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool standsAsFile(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  return fs::exists(status) && !fs::is_directory(status);
}

std::uint64_t size(const fs::path& path) {
  std::error_code ec;
  auto n = fs::file_size(path, ec);
  return ec ? 0 : n;
}

std::uint64_t folderSize(const fs::path& path) {
  std::error_code ec;
  std::uint64_t total = 0;
  for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code sizeEc;
    if (it->is_regular_file(sizeEc)) {
      auto n = it->file_size(sizeEc);
      if (!sizeEc) total += n;
    }
  }
  return total;
}

namespace {

std::atomic<unsigned> tempCounter{0};

bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// A name that stands for a file of its folder, not the folder or its parent.
bool isFileName(const fs::path& path) {
  const fs::path name = path.filename();
  return !name.empty() && name != "." && name != "..";
}

// Where an open descriptor really stands.
fs::path placeOf(int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
}

// A durable step on the entry `name` of the open folder that FileCalls.h does not make (a removal,
// a move aside): 0 when it goes ahead, else the error number it fails with (FileCalls.h), left in
// errno too, as the call it stands for would leave it.
int stepAt(durable::Kind kind, int dir, const std::string& name) {
  const int failure = stepFault(kind, fs::path("/proc/self/fd/" + std::to_string(dir)) / name);
  if (failure != 0) errno = failure;
  return failure;
}

fs::path homeAsAsked() {
  std::error_code ec;
  return fs::absolute(paths::homeLocation(), ec).lexically_normal();
}

// The changes that must last on this thread now: the innermost that stands.
thread_local LastingChanges* lastingNow = nullptr;

// An entry of the open folder was made, moved or removed: the changes that stand note the folder.
void changedIn(int dir) {
  if (lastingNow) lastingNow->note(dir);
}

bool liesInHome(const fs::path& path) {
  std::error_code ec;
  const fs::path asked = fs::absolute(path, ec).lexically_normal();
  return !ec && inside(asked, homeAsAsked());
}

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

// Renames the entry `name` of the open folder to the first free one of "<name><suffix>",
// "<name><suffix>-2", …, never over what stands there, and each of its companions that stands
// ("<name><companion>") to the name taken plus the same companion: a number is taken only where
// all of its names are free, and when a companion cannot follow, what moved goes back. The name
// taken, or nothing.
std::optional<std::string> moveAsideAt(int dir, const std::string& name, const std::string& suffix,
                                       const std::vector<std::string>& companions = {}) {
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

// The names of the open folder's entries, "." and ".." aside, each with whether it is a folder
// (never a link to one).
std::vector<std::pair<std::string, bool>> entriesOf(int dir) {
  std::vector<std::pair<std::string, bool>> out;
  const int listed = ::dup(dir);
  DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
  if (!listing) {
    if (listed >= 0) ::close(listed);
    return out;
  }
  // The listing starts at the folder's beginning whatever an earlier one read of it.
  ::rewinddir(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      folder = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    out.emplace_back(name, folder);
  }
  ::closedir(listing);
  return out;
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

bool createDirectoriesAsNamed(const fs::path& path) {
  std::error_code ec;
  if (path.empty()) return false;
  if (fs::is_directory(path, ec)) return true;
  const fs::path parent = path.parent_path();
  if (!parent.empty() && parent != path && !createDirectoriesAsNamed(parent)) return false;
  if (retryInterrupted([&] { return ::mkdir(path.c_str(), static_cast<mode_t>(kPrivateFolder)); }) == 0) {
    ::chmod(path.c_str(), static_cast<mode_t>(kPrivateFolder));  // the umask may have taken rights away
    // Its name lasts, as a folder made in the home does.
    const int holder = retryInterrupted(
        [&] { return ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    const bool synced = holder >= 0 && syncFile(holder);
    const int failure = errno;
    if (holder >= 0) ::close(holder);
    if (!synced) {
      logError() << "cannot make " << path.string() << " last: " << std::strerror(failure);
      errno = failure;
      return false;
    }
  } else if (errno != EEXIST) {
    logError() << "cannot create " << path.string() << ": " << std::strerror(errno);
    return false;
  }
  return fs::is_directory(path, ec);
}

// The folders of the home whose making failed, each with the error it failed with, until one is
// made or found there. A write that finds such a folder missing is told by why it could not be
// made (a read-only storage's EROFS), never by the ENOENT its own call met: one fault, in the
// words of the call that failed first.
struct UnmadeFolders {
  std::mutex mutex;
  std::map<fs::path, int> errors;
};

std::atomic<bool> anyUnmade{false};

UnmadeFolders& unmadeFolders() {
  static auto* const folders = new UnmadeFolders;
  return *folders;
}

void noteUnmade(const fs::path& folder, int error) {
  auto& unmade = unmadeFolders();
  std::lock_guard lock(unmade.mutex);
  // Bounded by the home's own folders: a folder is named by the application, never by outside text
  // alone; still, a storage that refuses every name is told by the first few.
  if (unmade.errors.size() < 256 || unmade.errors.contains(folder)) unmade.errors[folder] = error;
  anyUnmade = true;
}

void noteMade(const fs::path& folder) {
  if (!anyUnmade.load(std::memory_order_relaxed)) return;
  auto& unmade = unmadeFolders();
  std::lock_guard lock(unmade.mutex);
  unmade.errors.erase(folder);
  anyUnmade = !unmade.errors.empty();
}

// Why the missing `folder` is missing: the error its making failed with, or ENOENT.
int whyMissing(const fs::path& folder) {
  auto& unmade = unmadeFolders();
  std::lock_guard lock(unmade.mutex);
  const auto found = unmade.errors.find(folder);
  return found == unmade.errors.end() ? ENOENT : found->second;
}

// The folder, open, reached from the home one name at a time: each step (a link followed)
// must still lie inside the home as resolved, so a link placed on the way cannot lead out.
// With `make` the missing folders are made private; with `moveLinksAside` too, a link on the
// way that leads out of the home or nowhere is moved aside and a folder made in its place.
// -1 when refused, or when something on the way is missing (`missing` tells which).
int openFolderInHome(const fs::path& folder, bool make, bool moveLinksAside, bool& missing) {
  missing = false;
  std::error_code ec;
  const fs::path home = homeAsAsked();
  const fs::path asked = fs::absolute(folder, ec).lexically_normal();
  if (ec || !inside(asked, home)) {
    logWarning() << "not writing in " << folder.string() << ": it lies outside the home";
    errno = EPERM;
    return -1;
  }
  fs::path realHome = realHomeOf(home, ec);
  int dir = ec ? -1 : retryInterrupted([&] { return ::open(realHome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (dir < 0) {
    // A home not there (yet, or any more) is made as named, where it lies being the user's
    // choice, links and all, and resolved anew.
    int unmade = 0;
    if (make && !createDirectoriesAsNamed(home)) unmade = errno;
    if (unmade != 0 && unmade != EEXIST) noteUnmade(home, unmade);
    realHome = realHomeOf(home, ec, realHome);
    dir = ec ? -1 : retryInterrupted([&] { return ::open(realHome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  }
  if (dir < 0) {
    // A home that is not there is missing; one the system will not reach (a path past its limit,
    // rights refused) says why, so its writers tell a lasting state as lasting, and so does one
    // whose making failed.
    int failure = ec ? ec.value() : errno;
    missing = failure == ENOENT;
    if (missing) failure = whyMissing(home);
    errno = failure;
    return -1;
  }
  noteMade(home);
  fs::path reached = home;
  for (const auto& step : asked.lexically_relative(home)) {
    if (step.empty() || step == ".") continue;
    reached /= step;
    const char* name = step.c_str();
    // A folder that is no link lies where the folder holding it lies: only a link is followed
    // and its place asked.
    int next = retryInterrupted([&] { return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    const bool followed = next < 0 && (errno == ELOOP || errno == ENOTDIR);
    if (followed) next = retryInterrupted([&] { return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    int failure = errno;
    bool leadsOut = followed && next >= 0 && !inside(placeOf(next), realHome);
    if (leadsOut) {
      ::close(next);
      next = -1;
    }
    struct stat st {};
    // Standing there but not to be opened: a link that leads nowhere.
    bool dangling = !leadsOut && next < 0 && failure == ENOENT &&
                    ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (moveLinksAside && (leadsOut || dangling) && ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode)) {
      if (const auto aside = moveAsideAt(dir, name, kLinkAside)) {
        logWarning() << "in " << folder.string() << ": the link at " << step.string() << " was moved aside to " << *aside;
        keepNewestAsidesAt(dir, name, kLinkAside, *aside, {}, kAsideCopiesKept);
        leadsOut = dangling = false;
        failure = ENOENT;
      }
    }
    if (next < 0 && !leadsOut && !dangling && failure == ENOENT && make) {
      // A folder made lasts: its name is synced into the folder holding it, so that what is
      // written in it and synced is found there after a power cut.
      if (makeFolderAt(dir, name, static_cast<mode_t>(kPrivateFolder))) {
        next = retryInterrupted([&] { return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
        if (next >= 0 && !syncFile(dir)) {
          const int lost = errno;
          ::close(next);
          next = -1;
          errno = lost;
        }
      }
      failure = errno;
      if (next >= 0)
        ::fchmod(next, static_cast<mode_t>(kPrivateFolder));  // the umask may have taken rights away
      else if (failure != ENOENT)
        noteUnmade(reached, failure);
    }
    if (next >= 0) noteMade(reached);
    ::close(dir);
    if (next < 0) {
      missing = failure == ENOENT && !dangling && !leadsOut;
      // Missing since its making failed: told by why.
      if (missing) failure = whyMissing(reached);
      if (!missing)
        logWarning() << "not writing in " << folder.string() << ": "
                     << (leadsOut   ? std::string("it leads out of the home")
                         : dangling ? std::string("a link leads nowhere")
                                    : std::string(std::strerror(failure)));
      // A link that leads out or nowhere stays in the way until someone moves it.
      errno = leadsOut || dangling ? ELOOP : failure;
      return -1;
    }
    dir = next;
  }
  return dir;
}

// The open folder `folder`: inside the home as the write rule reaches it, elsewhere as named.
int openFolder(const fs::path& folder, bool make, bool& missing) {
  if (liesInHome(folder)) return openFolderInHome(folder, make, false, missing);
  missing = false;
  if (make && !folder.empty() && !createDirectories(folder)) return -1;
  const int dir =
      retryInterrupted([&] { return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  missing = dir < 0 && errno == ENOENT;
  return dir;
}

// The open folder holding the file at `path`, as openFolder gives it; -1 for a path that names no file.
int openHolder(const fs::path& path, bool make, bool& missing) {
  missing = false;
  return isFileName(path) ? openFolder(path.parent_path(), make, missing) : -1;
}

// The record of the temporaries this process makes in the home. Before each is made, its place
// ("<folder relative to the home>/<name>", ended by a NUL) is written into "tmp/temporaries#PID.N"
// (N drawn at random, since a process number comes again after a restart of the device) after
// those before it, followed by an empty name that ends the record; whenever none is pending, the
// record is ended at its start (one byte written, no truncation), so it tells no more than the
// temporaries that are. A start reads what dead processes recorded instead of listing the home: it finds
// every temporary they left, wherever they wrote, at the cost of what they left. The record is
// bookkeeping, no write of the doctor's: no durable step, written as the system takes it.
constexpr const char* kTemporariesRecord = "temporaries#";

struct TemporariesRecord {
  std::mutex mutex;
  int fd = -1;
  long pid = 0;
  fs::path home;      // whose tmp/ holds it: a process's home may change (a test's does)
  std::string name;   // in tmp/, once made
  std::size_t pending = 0;
  std::uint64_t end = 0;  // where the next entry goes: over the empty name that ends the record
};

// Never destroyed: the settings' exit handler (UserDefaults.h) writes through it after the
// objects of the process have gone, whenever this was first used.
TemporariesRecord& temporariesRecord() {
  static auto* const record = new TemporariesRecord;
  return *record;
}

std::string newTemporariesRecordName(long pid) {
  std::random_device random;
  const std::uint64_t drawn = (static_cast<std::uint64_t>(random()) << 32) | random();
  return kTemporariesRecord + std::to_string(pid) + "." + std::to_string(drawn);
}

// The name of this process's record of temporaries in the home; empty before it has one.
std::string ownTemporariesRecord() {
  auto& record = temporariesRecord();
  std::lock_guard lock(record.mutex);
  return record.pid == ::getpid() && record.home == homeAsAsked() ? record.name : std::string();
}

// Writes every byte at `offset`, taken again where a signal interrupted the write or cut it short.
bool writeWholeAt(int fd, std::string_view bytes, std::uint64_t offset) {
  while (!bytes.empty()) {
    const ssize_t n =
        retryInterrupted([&] { return ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)); });
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

// Records the temporary `name` about to be made in `folder` of the home; false (errno saying why)
// when it cannot be, and then it must not be made.
bool recordTemporary(const fs::path& folder, const std::string& name) {
  auto& record = temporariesRecord();
  std::lock_guard lock(record.mutex);
  const long pid = ::getpid();
  const fs::path home = homeAsAsked();
  if (record.pid != pid || record.home != home) {
    // A forked child records its own: what its parent holds is its parent's. Another home
    // records in its own tmp/.
    if (record.fd >= 0) ::close(record.fd);
    record.home = home;
    record.fd = -1;
    record.name.clear();
    record.pending = 0;
    record.pid = pid;
  }
  if (record.fd < 0) {
    bool missing = false;
    const int tmp = openFolderInHome(paths::tmp(), true, true, missing);
    if (tmp < 0) return false;
    const std::string file = newTemporariesRecordName(pid);
    record.fd = retryInterrupted([&] {
      return ::openat(tmp, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      static_cast<mode_t>(kPrivateFile));
    });
    if (record.fd >= 0) record.name = file;
    const int failure = errno;
    ::close(tmp);
    if (record.fd < 0) {
      logError() << "cannot record temporaries in " << paths::tmp().string() << ": " << std::strerror(failure);
      errno = failure;
      return false;
    }
  }
  std::error_code ec;
  std::string entry = (fs::absolute(folder, ec).lexically_normal() / name).lexically_relative(home).string();
  entry += std::string_view("\0\0", 2);
  if (!writeWholeAt(record.fd, entry, record.end)) return false;
  record.end += entry.size() - 1;
  ++record.pending;
  return true;
}

// The temporary recorded for the file at `path` is gone (renamed to its name or removed).
void releaseTemporary(const fs::path& path) {
  auto& record = temporariesRecord();
  std::lock_guard lock(record.mutex);
  std::error_code ec;
  if (record.pid != ::getpid() || record.pending == 0 || !inside(fs::absolute(path, ec).lexically_normal(), record.home))
    return;
  if (--record.pending > 0) return;
  record.end = 0;
  writeWholeAt(record.fd, std::string_view("\0", 1), 0);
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

bool makeFolder(const fs::path& path, bool moveLinksAside) {
  if (path.empty()) return false;
  if (!liesInHome(path)) return createDirectoriesAsNamed(path);
  bool missing = false;
  const int dir = openFolderInHome(path, true, moveLinksAside, missing);
  if (dir < 0) return false;
  ::close(dir);
  return true;
}

}  // namespace

namespace {

// The pending file's stream writes through writeAll, so an interrupted or partial write is
// written again rather than taken for a failure, as the C library's own streams would.
ssize_t streamWrite(void* cookie, const char* data, std::size_t size) {
  const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(cookie));
  // A stream takes a short count for a failure; errno stays as the failed write left it.
  return writeAll(fd, std::string_view(data, size)) ? static_cast<ssize_t>(size) : 0;
}

ssize_t streamRead(void* cookie, char* data, std::size_t size) {
  const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(cookie));
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

int streamSeek(void* cookie, off64_t* offset, int whence) {
  const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(cookie));
  const off64_t at = ::lseek64(fd, *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int streamClose(void* cookie) { return ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(cookie))); }

// Logs a failure to write `path` and leaves errno saying why, whatever the log did to it.
void logWriteFailure(const fs::path& path, int failure) {
  logError() << "cannot write " << path.string() << ": " << std::strerror(failure);
  errno = failure;
}

}  // namespace

PendingFile::PendingFile(const fs::path& path, fs::perms permissions)
    : PendingFile(openHolderFolder(path), path, permissions) {
  ownsFolder_ = true;
}

PendingFile::PendingFile(int folder, const fs::path& path, fs::perms permissions)
    : path_(path), folder_(folder), ownsFolder_(false) {
  if (folder_ < 0) {
    const int failure = errno;
    logError() << "cannot write " << path.string();
    errno = failure;
    return;
  }
  // A name near the longest the file system takes is fitted, as every name from outside text
  // is, so that the temporary's own suffix stays whole: a later start tells it by its name.
  temp_ = temporaryName(path.filename().string(), ::getpid(), tempCounter++);
  // Recorded before it is made: a process ended at any moment leaves none unrecorded.
  if (liesInHome(path)) {
    if (!recordTemporary(path.parent_path(), temp_)) {
      logWriteFailure(path, errno);
      temp_.clear();
      return;
    }
    recorded_ = true;
  }
  const int fd = openFileAt(folder_, temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            static_cast<mode_t>(permissions));
  if (fd < 0) {
    const int failure = errno;
    temp_.clear();
    if (recorded_) releaseTemporary(path_);
    recorded_ = false;
    logWriteFailure(path, failure);
    return;
  }
  ::fchmod(fd, static_cast<mode_t>(permissions));  // the umask must not widen or narrow what was asked
  fd_ = fd;
  file_ = ::fopencookie(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)), "w+b",
                        cookie_io_functions_t{streamRead, streamWrite, streamSeek, streamClose});
  if (!file_) {
    const int failure = errno;
    ::close(fd);
    fd_ = -1;
    errno = failure;
  }
}

PendingFile::~PendingFile() {
  const int failure = errno;
  if (file_) std::fclose(file_);
  if (!temp_.empty()) ::unlinkat(folder_, temp_.c_str(), 0);
  if (recorded_) releaseTemporary(path_);
  if (ownsFolder_ && folder_ >= 0) ::close(folder_);
  // What a failed write said stays for its caller to read.
  errno = failure;
}

bool PendingFile::commit(Outlasts outlasts) {
  if (!file_) return false;
  // On a full phone the file's bytes find no room: it never takes its name.
  bool ok = (!storage::isFull() || storage::refuse()) && std::fflush(file_) == 0 && !std::ferror(file_) &&
            (outlasts == Outlasts::Process || syncFile(fd_));
  int failure = errno;
  // Closing a file is never made again: the descriptor is gone whatever it says.
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  file_ = nullptr;
  fd_ = -1;
  // Renamed over the name: a link standing there is replaced, never followed.
  if (ok && renameFileAt(folder_, temp_.c_str(), path_.filename().c_str())) {
    temp_.clear();
    // The name is the folder's: only its sync makes it last.
    if (outlasts == Outlasts::Process || syncFile(folder_)) return true;
    logWriteFailure(path_, errno);
    return false;
  }
  logWriteFailure(path_, ok ? errno : failure);
  return false;
}

LastingChanges::LastingChanges() : outer_(lastingNow) { lastingNow = this; }

LastingChanges::~LastingChanges() {
  const int failure = errno;
  sync();
  lastingNow = outer_;
  errno = failure;
}

void LastingChanges::note(int dir) {
  const int failure = errno;
  struct stat st {};
  if (::fstat(dir, &st) == 0) {
    const std::pair<std::uint64_t, std::uint64_t> id{st.st_dev, st.st_ino};
    if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) {
      if (const int kept = ::fcntl(dir, F_DUPFD_CLOEXEC, 0); kept >= 0) {
        ids_.push_back(id);
        folders_.push_back(kept);
      }
    }
  }
  errno = failure;
}

bool LastingChanges::sync() {
  int failure = 0;
  for (const int folder : folders_) {
    if (!syncFile(folder) && failure == 0) failure = errno;
    ::close(folder);
  }
  folders_.clear();
  ids_.clear();
  if (failure == 0) return true;
  logError() << "cannot make a change last: " << std::strerror(failure);
  errno = failure;
  return false;
}

bool makeLasting(const fs::path& path) {
  bool missing = false;
  const int dir = openHolder(path, false, missing);
  if (dir < 0) return false;
  const int fd = retryInterrupted(
      [&] { return ::openat(dir, path.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
  const bool lasting = fd >= 0 && syncFile(fd) && syncFile(dir);
  const int failure = errno;
  if (fd >= 0) ::close(fd);
  ::close(dir);
  if (!lasting) {
    logError() << "cannot make " << path.string() << " last: " << std::strerror(failure);
    errno = failure;
  }
  return lasting;
}

bool writeAtomically(const fs::path& path, std::string_view bytes, fs::perms permissions, Outlasts outlasts) {
  // Its folders are made where missing; where it stands, the pending file reaches it by the rule. A
  // folder that could not be made ends the write, told by why.
  if (path.has_parent_path() && !isDirectory(path.parent_path()) && !createDirectories(path.parent_path())) {
    logWriteFailure(path, errno);
    return false;
  }
  PendingFile pending(path, permissions);
  if (!pending.file()) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), pending.file()) != bytes.size()) {
    logWriteFailure(path, errno);
    return false;
  }
  return pending.commit(outlasts);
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

bool copy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::is_directory(from, ec)) {
    if (!createDirectories(to)) return false;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
      if (!files::copy(it->path(), to / it->path().filename())) return false;
    return !ec;
  }
  auto bytes = read(from);
  auto perms = fs::status(from, ec).permissions() & kPrivateFile;
  return bytes && !ec && writeAtomically(to, *bytes, perms);
}

bool createDirectories(const fs::path& path) { return makeFolder(path, false); }

bool createHomeFolder(const fs::path& path) { return makeFolder(path, true); }

bool createPrivateHomeFolder(const fs::path& path) {
  if (!liesInHome(path))
    return createDirectoriesAsNamed(path) && ::chmod(path.c_str(), static_cast<mode_t>(kPrivateFolder)) == 0;
  bool missing = false;
  const int dir = openFolderInHome(path, true, true, missing);
  if (dir < 0) return false;
  // Through the open folder: the one reached as the write rule reaches it, never another.
  const bool made = ::fchmod(dir, static_cast<mode_t>(kPrivateFolder)) == 0;
  ::close(dir);
  return made;
}

bool createPrivateFile(const fs::path& path) {
  bool missing = false;
  const int dir = openHolder(path, false, missing);
  if (dir < 0) return false;
  const std::string name = path.filename().string();
  bool made = false;
  const int fd = openFileAt(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            static_cast<mode_t>(kPrivateFile));
  int failure = errno;
  struct stat st {};
  if (fd >= 0) {
    ::fchmod(fd, static_cast<mode_t>(kPrivateFile));
    made = ::close(fd) == 0;
    failure = errno;
    changedIn(dir);
  } else if (errno == EEXIST && ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    made = S_ISREG(st.st_mode) && st.st_nlink == 1;
    if (!made) {
      failure = S_ISLNK(st.st_mode) ? ELOOP : S_ISREG(st.st_mode) ? EMLINK : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
      logWarning() << "not writing " << path.string() << ": "
                   << (S_ISLNK(st.st_mode) ? "it is a link" : S_ISREG(st.st_mode) ? "it has other names" : "not a regular file");
    }
  }
  ::close(dir);
  if (!made) errno = failure;
  return made;
}

std::optional<fs::path> resolvedPath(const fs::path& path) {
  const int dir = openHolderFolder(path);
  if (dir < 0) return std::nullopt;
  fs::path resolved = placeOf(dir) / path.filename();
  ::close(dir);
  return resolved;
}

int openHolderFolder(const fs::path& path) {
  bool missing = false;
  return openHolder(path, false, missing);
}

int openFolderForWrites(const fs::path& path) {
  bool missing = false;
  return openFolder(path, true, missing);
}

std::uint64_t freeSpace(const fs::path& path) {
  std::error_code ec;
  auto info = fs::space(path, ec);
  return ec ? 0 : info.available;
}

namespace {

// The open folder in the home holding the file at `path`; -1 when refused or missing.
int openHolderInHome(const fs::path& path, bool make, bool& missing) {
  missing = false;
  return isFileName(path) ? openFolderInHome(path.parent_path(), make, false, missing) : -1;
}

}  // namespace

int openInHome(const fs::path& path, bool append) {
  // What is opened here is written to: on a full phone there is no room for it.
  if (storage::isFull()) {
    storage::refuse();
    logWarning() << "not writing " << path.string() << ": " << std::strerror(ENOSPC);
    errno = ENOSPC;
    return -1;
  }
  bool missing = false;
  const int dir = openHolderInHome(path, true, missing);
  if (dir < 0) {
    // A name that stands for no file (a folder's own, "..") is no file to write.
    if (!isFileName(path)) errno = EISDIR;
    return -1;
  }
  // A FIFO must not hold the open until a reader comes: O_NONBLOCK, then it is refused below.
  // Emptied only once it is known to be the home's own file.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0);
  const int fd = openFileAt(dir, path.filename().c_str(), flags, static_cast<mode_t>(kPrivateFile));
  const int failure = errno;
  // It may have been made here.
  if (fd >= 0) changedIn(dir);
  ::close(dir);
  if (fd < 0) {
    logWarning() << "not writing " << path.string() << ": "
                 << (failure == ELOOP ? std::string("it is a link") : std::strerror(failure));
    errno = failure;
    return -1;
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!regular || st.st_nlink != 1 || (!append && !truncateFile(fd, 0))) {
    const int refused = !regular ? (S_ISDIR(st.st_mode) ? EISDIR : ENXIO) : st.st_nlink != 1 ? EMLINK : errno;
    ::close(fd);
    logWarning() << "not writing " << path.string() << ": "
                 << (!regular ? "not a regular file" : st.st_nlink != 1 ? "it has other names" : std::strerror(refused));
    errno = refused;
    return -1;
  }
  if ((st.st_mode & 07777) != static_cast<mode_t>(kPrivateFile)) ::fchmod(fd, static_cast<mode_t>(kPrivateFile));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::uint64_t> sizeInHome(const fs::path& path) {
  bool missing = false;
  const int dir = openHolderInHome(path, false, missing);
  if (dir < 0) {
    if (!missing && !isFileName(path)) errno = EISDIR;
    return missing ? std::optional<std::uint64_t>(0) : std::nullopt;
  }
  struct stat st {};
  const bool found = ::fstatat(dir, path.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  const int failure = errno;
  ::close(dir);
  if (!found) {
    errno = failure;
    return failure == ENOENT ? std::optional<std::uint64_t>(0) : std::nullopt;
  }
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
    logWarning() << "not writing " << path.string() << ": "
                 << (S_ISREG(st.st_mode) ? "it has other names" : "not a regular file");
    errno = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EMLINK : ENXIO;
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(st.st_size);
}

OwnFile readOwnFileInHome(const fs::path& path, std::size_t maxBytes) {
  using State = OwnFile::State;
  OwnFile own;
  bool missing = false;
  const int dir = openHolderInHome(path, false, missing);
  if (dir < 0) {
    own.state = missing ? State::Missing : State::Refused;
    return own;
  }
  // A FIFO must not hold the open until a writer comes: O_NONBLOCK, then it is refused below.
  const int fd = retryInterrupted(
      [&] { return ::openat(dir, path.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
  const int failure = errno;
  ::close(dir);
  if (fd < 0) {
    own.state = failure == ENOENT ? State::Missing : failure == ELOOP ? State::Refused : State::Unreadable;
    if (own.state != State::Missing)
      logWarning() << "not reading " << path.string() << ": "
                   << (failure == ELOOP ? std::string("it is a link") : std::strerror(failure));
    return own;
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!regular || st.st_nlink != 1) {
    ::close(fd);
    own.state = State::Refused;
    logWarning() << "not reading " << path.string() << ": " << (!regular ? "not a regular file" : "it has other names");
    return own;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  auto bytes = size > maxBytes ? std::nullopt : readUpTo(fd, maxBytes + 1, size + 1);
  if (!bytes || bytes->size() > maxBytes) {
    ::close(fd);
    own.state = State::Unreadable;
    logWarning() << "not reading " << path.string() << ": " << (bytes ? "larger than expected" : "it cannot be read");
    return own;
  }
  constexpr mode_t kOthers = S_IRWXG | S_IRWXO;
  if ((st.st_mode & kOthers) != 0) own.closedToOthers = ::fchmod(fd, st.st_mode & 07777 & ~kOthers) == 0;
  ::close(fd);
  own.state = State::Read;
  own.bytes = std::move(*bytes);
  return own;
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

namespace {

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

bool removeFileAt(int dir, const std::string& name) { return removeFileOrLinkAt(dir, name); }

bool rewriteInPlace(const fs::path& path, std::string_view bytes) {
  bool missing = false;
  const int dir = openHolder(path, false, missing);
  if (dir < 0) return false;
  const int fd = openFileAt(dir, path.filename().c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  int failure = errno;
  ::close(dir);
  if (fd < 0) {
    logWarning() << "cannot rewrite " << path.string() << " in place: " << std::strerror(failure);
    errno = failure;
    return false;
  }
  struct stat st {};
  bool written = false;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
    failure = S_ISREG(st.st_mode) ? EMLINK : ENXIO;
  else if (static_cast<std::uint64_t>(st.st_size) < bytes.size())
    failure = ENOSPC;
  else if (!writeAllAt(fd, bytes, 0) || !truncateFile(fd, bytes.size()) || !syncFile(fd))
    failure = errno;
  else
    written = true;
  ::close(fd);
  if (!written) {
    logWarning() << "cannot rewrite " << path.string() << " in place: " << std::strerror(failure);
    errno = failure;
  }
  return written;
}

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
