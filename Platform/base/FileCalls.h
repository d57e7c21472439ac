#pragma once
// The system calls by which the home's files are written: opened for writing, written, flushed
// to the disk (a file's bytes, or a folder's names), renamed and truncated, and folders made; and
// read. A signal may interrupt any of them (EINTR), which says
// only that the call was not made: each is made again (POSIX). A write may take only part of
// its bytes; the rest is written after it. Only a failure that stays when the call is made
// again fails the write, and then errno says why (base/Storage.h, writeFaultOf, tells what of).
//
// Each call is also a durable step of the process (base/DurableSteps.h), which a watched run
// records, fails or ends. A test makes these calls fail as a failing device or system would, one
// kind of call and one file at a time, through FailingFileCalls. The file layer (Files.h), the
// stores' file layer (db/StorageLayer.h), the downloads and the logs ask here before each call
// they make: one seam, whoever arms it.

#include <sys/types.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/DurableSteps.h"

namespace base::files {

// Makes `call`, a system call's wrapper that answers -1 with errno on failure, again while a
// signal interrupts it (EINTR); its last answer. Not for close(), which is never made again.
template <typename Call>
auto retryInterrupted(Call call) {
  for (;;) {
    auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

// Writes every byte of `bytes` to the open file at its offset (or its end, opened to append).
bool writeAll(int fd, std::string_view bytes);
// The same at `offset`, leaving the file's offset as it was.
bool writeAllAt(int fd, std::string_view bytes, std::uint64_t offset);
// Flushes what was written to the open file to the disk; of an open folder, the names made,
// renamed and removed in it.
bool syncFile(int fd);
// Cuts the open file to `size` bytes, or lengthens it with zeros.
bool truncateFile(int fd, std::uint64_t size);
// Opens `name` in the open folder `dir`; the descriptor, or -1.
int openFileAt(int dir, const char* name, int flags, mode_t mode);
// Makes the folder `name` in the open folder `dir`.
bool makeFolderAt(int dir, const char* name, mode_t mode);
// Renames `from` of the open folder `dir` over `to` of the same folder.
bool renameFileAt(int dir, const char* from, const char* to);
// Reads at most `size` bytes of the open file at `offset`, made again while a signal interrupts
// it; how many (0 at its end), or -1 with errno.
ssize_t readAt(int fd, char* buffer, std::size_t size, std::uint64_t offset);

// The kinds of call: open (for writing), write, sync, rename, truncate, a removal, a folder made,
// and a read (which is no durable step: only a test fails it).
using FileCall = durable::Kind;

// What a test makes the calls of one kind fail with: those on a file whose name begins with
// `name` (its temporary's name, "doctor-app.plist#tmp.…", begins with its own), or on every
// file when it is empty; past the first `skip` such calls, at most `times` of them.
struct FileCallFault {
  // Told again, after an EINTR, the call goes through: an interruption fails each call once.
  // 0 fails no call but lets a write take one byte at a time.
  int errnum = 0;
  FileCall call = FileCall::Write;
  std::string name = {};
  unsigned skip = 0;
  unsigned times = UINT_MAX;
};

// While it lives, the calls its faults name fail with them, whatever thread makes them.
class FailingFileCalls {
 public:
  explicit FailingFileCalls(std::vector<FileCallFault> faults);
  ~FailingFileCalls();
  FailingFileCalls(const FailingFileCalls&) = delete;
  FailingFileCalls& operator=(const FailingFileCalls&) = delete;

  // How many calls failed (or were cut short) so far.
  unsigned failed() const;
};

// For a step made elsewhere (SQLite's own layer, a stream's flush, a removal): the error a
// watched run or a test's fault makes the call on the file at `path` (a test's fault matches its
// last part) fail with now, or 0. A 0 fault that cuts writes short counts as none here. The
// caller takes an interruption (EINTR) as the call would: it asks again.
int dueFault(FileCall call, const std::filesystem::path& path, durable::Layer layer = durable::Layer::Files);
// The same for a step the caller makes at once when it goes ahead: 0, or the failure it meets,
// an interruption taken again.
int stepFault(FileCall call, const std::filesystem::path& path);

}  // namespace base::files
