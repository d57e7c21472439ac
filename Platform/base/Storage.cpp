/*
 * Keeps a process-wide flag that stands for full storage and a count of refused writes, both
 * atomic, and sorts errno values into kinds of failure. isFull() only reads; the count grows when
 * refuse() is called.
 */
#include "base/Storage.h"

#include <atomic>
#include <cerrno>
#include <csignal>

namespace base::storage {

namespace {

// Read from the stores' file layer on whatever thread writes; set from the main thread.
std::atomic<bool> full{false};
std::atomic<std::uint64_t> refused{0};
// A depth, not a flag, so Elsewhere objects may nest: with two alive it is 2, and the thread sees
// the full flag again only at 0.
thread_local int elsewhere = 0;

}  // namespace

bool isFull() { return full.load() && elsewhere == 0; }

Elsewhere::Elsewhere() { ++elsewhere; }

Elsewhere::~Elsewhere() { --elsewhere; }

void setFull(bool value) { full = value; }

bool refuse() {
  ++refused;
  errno = ENOSPC;
  return false;
}

std::uint64_t refusedWrites() { return refused.load(); }

bool isNoRoom(int errnum) { return errnum == ENOSPC || errnum == EDQUOT || errnum == EFBIG; }

WriteFault writeFaultOf(int errnum) {
  if (isNoRoom(errnum)) return WriteFault::NoRoom;
  switch (errnum) {
    case EROFS:
    case EACCES:
    case EPERM:
    case ENAMETOOLONG:
    case ELOOP:
    case EMLINK:
    case ENOTDIR:
    case EISDIR:
    case ENXIO:
    case EXDEV:
      return WriteFault::Lasting;
    default:
      return WriteFault::NotNow;
  }
}

void refuseWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace base::storage
