#include "base/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <utility>

namespace base::files {

namespace {

struct Faults {
  std::mutex mutex;
  std::vector<FileCallFault> faults;
  // Per fault: the calls it matched, and those it failed.
  std::vector<unsigned> matched;
  std::vector<unsigned> failedBy;
  unsigned failed = 0;
};

Faults& faults() {
  static Faults* const shared = new Faults;
  return *shared;
}

std::atomic<bool> anyFault{false};
// This thread's last call failed with a test's EINTR: made again, it goes through.
thread_local bool interruptedLast = false;

// The file an open descriptor names; asked only while a run is watched or a fault is set.
std::filesystem::path pathOf(int fd) {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
}
// `name` in the open folder `dir`, as the durable steps read it (through the folder's link).
std::filesystem::path pathIn(int dir, const char* name) {
  return std::filesystem::path("/proc/self/fd/" + std::to_string(dir)) / name;
}

struct Due {
  int errnum = 0;
  bool cutShort = false;
};

// What a watched run (the durable steps) or a test's faults make this call do. The steps are told
// the call's `place` (the open file as "/proc/self/fd/N", a name under an open folder), a test's
// faults its `path`, asked only while a fault is set. A fault that cuts writes short is left to
// calls that can be (`canCutShort`).
template <typename Place, typename Path>
Due due(FileCall call, Place place, Path path, bool canCutShort, durable::Layer layer = durable::Layer::Files) {
  if (call != FileCall::Read && durable::watched())
    if (const int failure = durable::take(call, place(), layer)) return {failure, false};
  if (!anyFault.load()) return {};
  if (std::exchange(interruptedLast, false)) return {};
  auto& all = faults();
  std::lock_guard lock(all.mutex);
  std::string file;
  bool named = false;
  for (std::size_t i = 0; i < all.faults.size(); ++i) {
    const auto& fault = all.faults[i];
    if (fault.call != call || (fault.errnum == 0 && !canCutShort)) continue;
    if (!fault.name.empty()) {
      if (!named) {
        file = path().filename().string();
        named = true;
      }
      if (!std::string_view(file).starts_with(fault.name)) continue;
    }
    if (all.matched[i]++ < fault.skip || all.failedBy[i] >= fault.times) continue;
    ++all.failedBy[i];
    ++all.failed;
    if (fault.errnum == EINTR) interruptedLast = true;
    return {fault.errnum, fault.errnum == 0};
  }
  return {};
}

Due dueOnFile(FileCall call, int fd) {
  return due(
      call, [fd] { return std::filesystem::path("/proc/self/fd/" + std::to_string(fd)); }, [fd] { return pathOf(fd); },
      call == FileCall::Write);
}

Due dueOnName(FileCall call, int dir, const char* name) {
  const auto path = [dir, name] { return pathIn(dir, name); };
  return due(call, path, path, false);
}

// One call, or the failure a test's fault makes of it.
template <typename Call>
auto faulted(const Due& fault, Call call) -> decltype(call()) {
  if (fault.errnum != 0) {
    errno = fault.errnum;
    return -1;
  }
  return call();
}

// Writes every byte through `put(bytes, count, done)`, a write of at most `count` bytes after the
// `done` already written.
template <typename Put>
bool writeEvery(int fd, std::string_view bytes, Put put) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const Due fault = dueOnFile(FileCall::Write, fd);
    const std::size_t count = fault.cutShort ? 1 : bytes.size() - done;
    const ssize_t wrote = faulted(fault, [&] { return put(bytes.data() + done, count, done); });
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return false;
    if (wrote == 0) {
      // A write that takes nothing of a nonempty buffer would never end.
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  return writeEvery(fd, bytes, [fd](const char* data, std::size_t count, std::size_t) {
    return ::write(fd, data, count);
  });
}

bool writeAllAt(int fd, std::string_view bytes, std::uint64_t offset) {
  return writeEvery(fd, bytes, [fd, offset](const char* data, std::size_t count, std::size_t done) {
    return ::pwrite(fd, data, count, static_cast<off_t>(offset + done));
  });
}

bool syncFile(int fd) {
  return retryInterrupted([fd] { return faulted(dueOnFile(FileCall::Sync, fd), [fd] { return ::fsync(fd); }); }) == 0;
}

bool truncateFile(int fd, std::uint64_t size) {
  return retryInterrupted([fd, size] {
           return faulted(dueOnFile(FileCall::Truncate, fd),
                          [fd, size] { return ::ftruncate(fd, static_cast<off_t>(size)); });
         }) == 0;
}

int openFileAt(int dir, const char* name, int flags, mode_t mode) {
  return retryInterrupted([=] {
    return faulted(dueOnName(FileCall::Open, dir, name), [=] { return ::openat(dir, name, flags, mode); });
  });
}

bool makeFolderAt(int dir, const char* name, mode_t mode) {
  return retryInterrupted([=] {
           return faulted(dueOnName(FileCall::MakeFolder, dir, name), [=] { return ::mkdirat(dir, name, mode); });
         }) == 0;
}

bool renameFileAt(int dir, const char* from, const char* to) {
  return retryInterrupted([=] {
           return faulted(dueOnName(FileCall::Rename, dir, to), [=] { return ::renameat(dir, from, dir, to); });
         }) == 0;
}

ssize_t readAt(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
  return retryInterrupted([=] {
    return faulted(dueOnFile(FileCall::Read, fd),
                   [=] { return ::pread(fd, buffer, size, static_cast<off_t>(offset)); });
  });
}

FailingFileCalls::FailingFileCalls(std::vector<FileCallFault> set) {
  auto& all = faults();
  std::lock_guard lock(all.mutex);
  all.faults = std::move(set);
  all.matched.assign(all.faults.size(), 0);
  all.failedBy.assign(all.faults.size(), 0);
  all.failed = 0;
  anyFault = !all.faults.empty();
}

FailingFileCalls::~FailingFileCalls() {
  auto& all = faults();
  std::lock_guard lock(all.mutex);
  anyFault = false;
  all.faults.clear();
  all.matched.clear();
  all.failedBy.clear();
}

unsigned FailingFileCalls::failed() const {
  auto& all = faults();
  std::lock_guard lock(all.mutex);
  return all.failed;
}

int dueFault(FileCall call, const std::filesystem::path& path, durable::Layer layer) {
  const auto named = [&path] { return path; };
  return due(call, named, named, false, layer).errnum;
}

int stepFault(FileCall call, const std::filesystem::path& path) {
  for (;;) {
    const int failure = dueFault(call, path);
    if (failure != EINTR) return failure;
  }
}

}  // namespace base::files
