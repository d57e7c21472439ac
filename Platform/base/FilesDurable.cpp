#include "base/Files.h"

// Durable writes: the pending file written beside its name and renamed over it, the record of
// its temporary a later start reads, the changes that must outlast a power cut and their folders'
// syncs (Files.h).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <system_error>

#include "base/DurableSteps.h"
#include "base/FileCalls.h"
#include "base/FileNames.h"
#include "base/FilesInternal.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Storage.h"

namespace base::files {

namespace {

std::atomic<unsigned> tempCounter{0};

// The changes that must last on this thread now: the innermost that stands.
thread_local LastingChanges* lastingNow = nullptr;

// The record of the temporaries this process makes in the home. Before each is made, its place
// ("<folder relative to the home>/<name>", ended by a NUL) is written into "tmp/temporaries#PID.N"
// (N drawn at random, since a process number comes again after a restart of the device) after
// those before it, followed by an empty name that ends the record; whenever none is pending, the
// record is ended at its start (one byte written, no truncation), so it tells no more than the
// temporaries that are. A start reads what dead processes recorded instead of listing the home: it finds
// every temporary they left, wherever they wrote, at the cost of what they left. The record is
// bookkeeping, no write of the doctor's: no durable step, written as the system takes it.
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

// A durable step on the entry `name` of the open folder that FileCalls.h does not make (a removal,
// a move aside): 0 when it goes ahead, else the error number it fails with (FileCalls.h), left in
// errno too, as the call it stands for would leave it.
int stepAt(durable::Kind kind, int dir, const std::string& name) {
  const int failure = stepFault(kind, fs::path("/proc/self/fd/" + std::to_string(dir)) / name);
  if (failure != 0) errno = failure;
  return failure;
}

// An entry of the open folder was made, moved or removed: the changes that stand note the folder.
void changedIn(int dir) {
  if (lastingNow) lastingNow->note(dir);
}

// The name of this process's record of temporaries in the home; empty before it has one.
std::string ownTemporariesRecord() {
  auto& record = temporariesRecord();
  std::lock_guard lock(record.mutex);
  return record.pid == ::getpid() && record.home == homeAsAsked() ? record.name : std::string();
}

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

}  // namespace base::files
