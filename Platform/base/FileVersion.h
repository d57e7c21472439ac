#pragma once
// What tells one version of a file from the next: its inode, size and modification time,
// for a reader that keeps what it decoded of a file and reads it again only once the file
// has changed. The time moves in steps of a few milliseconds: a rewrite to the same size
// within one step, in a reused inode, can look unchanged, so a writer of its own files
// tells its readers itself.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace base::files {

struct Version {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const Version&) const = default;
};

// The version of the file at `path`; none when there is no file there.
inline std::optional<Version> version(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return Version{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                 static_cast<std::uint64_t>(info.st_size),
                 static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace base::files
