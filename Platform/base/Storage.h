#pragma once
// The room the home's storage has, as the platform's writers see it. A phone's storage fills
// up while the application runs, and every write that needs room then fails as the device's
// would (ENOSPC) until room is made again. The home's write rule (Files.h), a download's bytes
// and the stores' file layer (db/StorageLayer.h) ask here before they write, so a walk of the
// whole application, or a test, can fill the phone and empty it again without filling a disk.

#include <cstdint>

namespace base::storage {

// Whether a write finds no room now.
bool isFull();
// While one lives, the writes of its thread stand for another machine's, what stands in the
// process for a hosted service (the demo's): the phone's storage filling up does not reach them.
class Elsewhere {
 public:
  Elsewhere();
  ~Elsewhere();
  Elsewhere(const Elsewhere&) = delete;
  Elsewhere& operator=(const Elsewhere&) = delete;
};
// Fills the storage (true) or makes room again (false).
void setFull(bool full);
// Counts a write refused for want of room and sets errno to ENOSPC; always false, for the
// writer to return.
bool refuse();
// The writes refused for want of room since the process started.
std::uint64_t refusedWrites();

// Whether a write's error number says there is no room for it: the storage is full (ENOSPC),
// the owner's quota is spent (EDQUOT), or the file may grow no larger (EFBIG, past the process's
// file-size limit).
bool isNoRoom(int errnum);
// What a write that failed says of the storage, so that every screen tells it in words that fit:
// there is no room for it (isNoRoom); a condition that stays until someone changes it (a
// read-only file system or folder, rights refused, a name past the system's limit, a link or
// anything but a plain file or folder where the write rule wants one); or one that may pass by
// itself (an I/O error, a busy or interrupted device, a lack of memory or open files).
enum class WriteFault { NoRoom, Lasting, NotNow };
WriteFault writeFaultOf(int errnum);
// Of a screen's three words for a write that failed, the one that fits `fault`.
constexpr const char* wordsFor(WriteFault fault, const char* noRoom, const char* lasting, const char* notNow) {
  switch (fault) {
    case WriteFault::NoRoom:
      return noRoom;
    case WriteFault::Lasting:
      return lasting;
    case WriteFault::NotNow:
      break;
  }
  return notNow;
}

// Makes a write past the process's file-size limit (ulimit -f) fail with EFBIG, a want of room
// as any other, where the system would end the process (SIGXFSZ); once, as the process starts.
void refuseWritesPastTheFileSizeLimit();

}  // namespace base::storage
