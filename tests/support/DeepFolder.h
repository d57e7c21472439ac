#pragma once
// A folder whose path is longer than the system takes in one call (PATH_MAX), made and removed
// one name at a time under `parent`, as a home moved far down a tree stands: the system refuses
// every call that names a file in it by its whole path (ENAMETOOLONG).

#include <cstddef>
#include <filesystem>

namespace testing_support {

class DeepFolder {
 public:
  // At least `length` bytes long.
  DeepFolder(const std::filesystem::path& parent, std::size_t length);
  ~DeepFolder();
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path parent_;
  std::filesystem::path path_;
};

}  // namespace testing_support
