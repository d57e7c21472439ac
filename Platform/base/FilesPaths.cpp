#include "base/Files.h"

// What stands at a path and what it reads as: the home asked for and where it lies, whole reads
// (never through a link out of the home), and the home's own files opened, sized and made by the
// write rule (Files.h).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>

#include "base/FileCalls.h"
#include "base/FilesInternal.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/Storage.h"

namespace base::files {

namespace {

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

}  // namespace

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
fs::path realHomeOf(const fs::path& home, std::error_code& ec, const fs::path& stale) {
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

// Up to `limit` bytes of the open file; nullopt on a read error that stays. Room for the `expected`
// bytes (its size, where known) is made at once, so a large file is not copied as it grows.
std::optional<std::string> readUpTo(int fd, std::uint64_t limit, std::uint64_t expected) {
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

fs::path homeAsAsked() {
  std::error_code ec;
  return fs::absolute(paths::homeLocation(), ec).lexically_normal();
}

bool liesInHome(const fs::path& path) {
  std::error_code ec;
  const fs::path asked = fs::absolute(path, ec).lexically_normal();
  return !ec && inside(asked, homeAsAsked());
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

std::uint64_t freeSpace(const fs::path& path) {
  std::error_code ec;
  auto info = fs::space(path, ec);
  return ec ? 0 : info.available;
}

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

}  // namespace base::files
