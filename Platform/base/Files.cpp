#include "base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"

namespace base::files {

namespace {
std::atomic<unsigned> tempCounter{0};
}

bool writeAtomically(const fs::path& path, std::string_view bytes, fs::perms permissions) {
  if (path.has_parent_path()) createDirectories(path.parent_path());
  fs::path temp = path;
  temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(tempCounter++);

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(permissions));
  if (fd < 0) {
    logError() << "cannot write " << path.string() << ": " << std::strerror(errno);
    return false;
  }
  ::fchmod(fd, static_cast<mode_t>(permissions));  // the umask must not widen or narrow what was asked
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    logError() << "cannot write " << path.string() << ": " << std::strerror(errno);
    ::unlink(temp.c_str());
  }
  return ok;
}

namespace {

bool inside(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty() && std::next(f) == folder.end()) break;  // a folder written with a trailing slash
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

// The open file, when it is a regular file that may be read from `path`; -1 otherwise.
int openRegular(const fs::path& path) {
  std::error_code ec;
  const fs::path asked = fs::absolute(path, ec).lexically_normal();
  const fs::path home = fs::absolute(paths::homeLocation(), ec).lexically_normal();
  // Opening a FIFO must not wait for a writer: O_NONBLOCK, then it is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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
    const fs::path realHome = fs::canonical(home, ec);
    if (ec || !inside(opened, realHome)) {
      ::close(fd);
      logWarning() << "not reading " << path.string() << ": it leads out of the home";
      return -1;
    }
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Up to `limit` bytes of the open file; nullopt on a read error.
std::optional<std::string> readUpTo(int fd, std::uint64_t limit) {
  std::string bytes;
  char buffer[64 * 1024];
  while (bytes.size() < limit) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, limit - bytes.size()));
    ssize_t n = ::read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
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
  auto bytes = readUpTo(fd, limit + 1);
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

bool remove(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  return !fs::exists(path, ec);
}

namespace {

bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The open folder holding `file`, when that folder, resolved, lies inside `folder`, resolved,
// and `file` is a regular file there (a link is not); -1 otherwise. The change that follows goes
// through the open folder too, so a link swapped in after the check cannot lead it elsewhere.
int openHoldingFolder(const fs::path& folder, const fs::path& file) {
  const std::string name = file.filename().string();
  if (!isPlainName(name)) return -1;
  std::error_code ec;
  const fs::path realFolder = fs::canonical(folder, ec);
  if (ec) return -1;
  const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -1;
  const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(dir), ec);
  if (ec || !inside(opened, realFolder)) {
    ::close(dir);
    logWarning() << "not changing " << file.string() << ": it leads out of " << folder.string();
    return -1;
  }
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    ::close(dir);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(dir);
    logWarning() << "not changing " << file.string() << ": not a regular file";
    return -1;
  }
  return dir;
}

}  // namespace

bool removeRegularFileInside(const fs::path& folder, const fs::path& file) {
  const int dir = openHoldingFolder(folder, file);
  if (dir < 0) return false;
  const bool removed = ::unlinkat(dir, file.filename().c_str(), 0) == 0;
  ::close(dir);
  return removed;
}

bool renameRegularFileInside(const fs::path& folder, const fs::path& file, const std::string& name) {
  if (!isPlainName(name)) return false;
  const int dir = openHoldingFolder(folder, file);
  if (dir < 0) return false;
  const bool renamed = ::renameat(dir, file.filename().c_str(), dir, name.c_str()) == 0;
  ::close(dir);
  return renamed;
}

bool copy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::is_directory(from, ec)) {
    if (to.has_parent_path()) createDirectories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
  }
  auto bytes = read(from);
  auto perms = fs::status(from, ec).permissions() & kPrivateFile;
  return bytes && !ec && writeAtomically(to, *bytes, perms);
}

bool createDirectories(const fs::path& path) {
  std::error_code ec;
  if (path.empty()) return false;
  if (fs::is_directory(path, ec)) return true;
  const fs::path parent = path.parent_path();
  if (!parent.empty() && parent != path && !createDirectories(parent)) return false;
  if (::mkdir(path.c_str(), static_cast<mode_t>(kPrivateFolder)) == 0) {
    ::chmod(path.c_str(), static_cast<mode_t>(kPrivateFolder));  // the umask may have taken rights away
  } else if (errno != EEXIST) {
    logError() << "cannot create " << path.string() << ": " << std::strerror(errno);
    return false;
  }
  return fs::is_directory(path, ec);
}

bool createPrivateFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(kPrivateFile));
  if (fd >= 0) {
    ::fchmod(fd, static_cast<mode_t>(kPrivateFile));
    return ::close(fd) == 0;
  }
  std::error_code ec;
  return errno == EEXIST && fs::is_regular_file(path, ec);
}

std::uint64_t freeSpace(const fs::path& path) {
  std::error_code ec;
  auto info = fs::space(path, ec);
  return ec ? 0 : info.available;
}

namespace {

// Where an open descriptor really stands.
fs::path placeOf(int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
}

// A name that stands for a file of its folder, not the folder or its parent.
bool isFileName(const fs::path& path) {
  const fs::path name = path.filename();
  return !name.empty() && name != "." && name != "..";
}

// The folder, open, reached from the home one name at a time: each step (a link followed)
// must still lie inside the home as resolved, so a link placed on the way cannot lead out.
// With `make` the missing folders are made private. -1 when refused, or when something on
// the way is missing (`missing` tells which).
int openFolderInHome(const fs::path& folder, bool make, bool& missing) {
  missing = false;
  std::error_code ec;
  const fs::path home = fs::absolute(make ? paths::home() : paths::homeLocation(), ec).lexically_normal();
  const fs::path asked = fs::absolute(folder, ec).lexically_normal();
  if (ec || !inside(asked, home)) {
    logWarning() << "not writing in " << folder.string() << ": it lies outside the home";
    return -1;
  }
  const fs::path realHome = fs::canonical(home, ec);
  int dir = ec ? -1 : ::open(realHome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    missing = true;
    return -1;
  }
  for (const auto& name : asked.lexically_relative(home)) {
    if (name.empty() || name == ".") continue;
    int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int failure = errno;
    bool dangling = false;
    if (next < 0 && failure == ENOENT) {
      struct stat st {};
      dangling = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      if (!dangling && make) {
        if (::mkdirat(dir, name.c_str(), static_cast<mode_t>(kPrivateFolder)) == 0)
          next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        failure = errno;
        if (next >= 0) ::fchmod(next, static_cast<mode_t>(kPrivateFolder));  // the umask may have taken rights away
      }
    }
    ::close(dir);
    if (next < 0) {
      missing = failure == ENOENT && !dangling;
      if (!missing)
        logWarning() << "not writing in " << folder.string() << ": "
                     << (dangling ? std::string("a link leads nowhere") : std::strerror(failure));
      return -1;
    }
    if (!inside(placeOf(next), realHome)) {
      ::close(next);
      logWarning() << "not writing in " << folder.string() << ": it leads out of the home";
      return -1;
    }
    dir = next;
  }
  return dir;
}

}  // namespace

int openInHome(const fs::path& path, bool append) {
  bool missing = false;
  const int dir = isFileName(path) ? openFolderInHome(path.parent_path(), true, missing) : -1;
  if (dir < 0) return -1;
  // A FIFO must not hold the open until a reader comes: O_NONBLOCK, then it is refused below.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::openat(dir, path.filename().c_str(), flags, static_cast<mode_t>(kPrivateFile));
  const int failure = errno;
  ::close(dir);
  if (fd < 0) {
    logWarning() << "not writing " << path.string() << ": "
                 << (failure == ELOOP ? std::string("it is a link") : std::strerror(failure));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    logWarning() << "not writing " << path.string() << ": not a regular file";
    return -1;
  }
  ::fchmod(fd, static_cast<mode_t>(kPrivateFile));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::uint64_t> sizeInHome(const fs::path& path) {
  bool missing = false;
  const int dir = isFileName(path) ? openFolderInHome(path.parent_path(), false, missing) : -1;
  if (dir < 0) return missing ? std::optional<std::uint64_t>(0) : std::nullopt;
  struct stat st {};
  const bool found = ::fstatat(dir, path.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  const int failure = errno;
  ::close(dir);
  if (!found) return failure == ENOENT ? std::optional<std::uint64_t>(0) : std::nullopt;
  if (!S_ISREG(st.st_mode)) {
    logWarning() << "not writing " << path.string() << ": not a regular file";
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(st.st_size);
}

bool removeFileInHome(const fs::path& path) {
  bool missing = false;
  const int dir = isFileName(path) ? openFolderInHome(path.parent_path(), false, missing) : -1;
  if (dir < 0) return missing;
  // Without AT_REMOVEDIR a folder stays (EISDIR); a link goes, what it leads to stays.
  const bool removed = ::unlinkat(dir, path.filename().c_str(), 0) == 0 || errno == ENOENT;
  if (!removed) logWarning() << "not removing " << path.string() << ": " << std::strerror(errno);
  ::close(dir);
  return removed;
}

}  // namespace base::files
