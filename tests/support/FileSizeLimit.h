#pragma once
// Stands in for a phone whose storage is full, without a file system of its own: for the life
// of the scope no file of this process may grow past `bytes` (RLIMIT_FSIZE), and a write that
// would is refused with EFBIG instead of the signal that would end the process. Files already
// past the limit stay as they are; the limit and the signal's handling are restored after.

#include <sys/resource.h>

#include <cstdint>

namespace testing_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace testing_support
