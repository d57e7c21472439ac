#include "base/HomeClaim.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"

namespace base::home {

Claim claim() {
  static std::mutex mutex;
  // The homes this process holds; their lock files stay open until it ends, and their locks with them.
  static std::set<std::filesystem::path> held;
  std::lock_guard lock(mutex);
  const auto home = paths::home();
  if (held.contains(home)) return Claim::Held;
  const auto file = home / kLockFileName;
  const int fd = files::openInHome(file, true);
  if (fd < 0) {
    logWarning() << "the home " << home.string() << " cannot be claimed: its lock file " << file.string()
                 << " cannot be opened";
    return Claim::Unclaimed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int failure = errno;
    ::close(fd);
    if (failure == EWOULDBLOCK) return Claim::InUse;
    logWarning() << "the home " << home.string() << " cannot be claimed: " << std::strerror(failure);
    return Claim::Unclaimed;
  }
  held.insert(home);
  // The home is this process's alone now: what a dead one left half-written goes before
  // anything reads what it stood beside.
  files::removeLeftTemporaries();
  return Claim::Held;
}

}  // namespace base::home
