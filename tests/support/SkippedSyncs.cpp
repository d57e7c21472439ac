#include "support/SkippedSyncs.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> skipping{0};

using SyncCall = int (*)(int);

// The system's own call (found past this program), or none while syncs are skipped.
int flushUnlessSkipped(SyncCall real, int fd) {
  if (skipping.load() > 0) return 0;
  if (!real) {
    errno = ENOSYS;
    return -1;
  }
  return real(fd);
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, "fsync"));
  return flushUnlessSkipped(real, fd);
}

extern "C" int fdatasync(int fd) {
  static const auto real = reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, "fdatasync"));
  return flushUnlessSkipped(real, fd);
}

namespace testing_support {

SkippedSyncs::SkippedSyncs() { ++skipping; }
SkippedSyncs::~SkippedSyncs() { --skipping; }

}  // namespace testing_support
