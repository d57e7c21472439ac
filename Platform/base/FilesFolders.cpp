#include "base/Files.h"

// Folders: each reached from the home one name at a time as the write rule reaches it, made
// private and lasting where missing, listed (Files.h).

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include "base/FileCalls.h"
#include "base/FileNames.h"
#include "base/FilesInternal.h"
#include "base/Log.h"

namespace base::files {

namespace {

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

// The open folder holding the file at `path`, as openFolder gives it; -1 for a path that names no file.
int openHolder(const fs::path& path, bool make, bool& missing) {
  missing = false;
  return isFileName(path) ? openFolder(path.parent_path(), make, missing) : -1;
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

int openHolderFolder(const fs::path& path) {
  bool missing = false;
  return openHolder(path, false, missing);
}

int openFolderForWrites(const fs::path& path) {
  bool missing = false;
  return openFolder(path, true, missing);
}

// The open folder in the home holding the file at `path`; -1 when refused or missing.
int openHolderInHome(const fs::path& path, bool make, bool& missing) {
  missing = false;
  return isFileName(path) ? openFolderInHome(path.parent_path(), make, false, missing) : -1;
}

}  // namespace base::files
