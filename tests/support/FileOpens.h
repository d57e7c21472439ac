#pragma once
// Counts the opens of some files from the moment it is made (the kernel's inotify), so that a
// test can say a road read nothing there: not only that nothing was shown.

#include <filesystem>
#include <vector>

namespace testing_support {

class FileOpens {
 public:
  // Watches each of `files`, which must exist.
  explicit FileOpens(const std::vector<std::filesystem::path>& files);
  ~FileOpens();
  FileOpens(const FileOpens&) = delete;
  FileOpens& operator=(const FileOpens&) = delete;

  // Whether every file could be watched.
  bool watching() const { return watching_; }
  // The opens of the watched files since the last call (or since it was made).
  int take();

 private:
  int fd_ = -1;
  bool watching_ = false;
};

}  // namespace testing_support
