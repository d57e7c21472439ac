#pragma once
// What tells a file or a folder as it stands from the same one written since: the entry it is
// (device and inode), its size, and the moments its content and its record last changed. The
// file system takes those moments from a coarse clock, so a change within a few milliseconds of
// the last one may leave them as they were: a stamp tells every later change only once it is
// settled, its content's last change further back than that at the moment it is compared or kept.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace base::files {

struct Stamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // of its content (for a folder: its names)
  std::int64_t changedNs = 0;   // of its record: rights, links, a time set by hand
  bool regularFile = false;
  bool operator==(const Stamp&) const = default;

  // Whether a change after `nowNs` (the real clock's nanoseconds) would show in the stamp.
  bool settledAt(std::int64_t nowNs) const;
  // As one line of text, for a record that keeps it.
  std::string text() const;
};

// The stamp of what stands at `path` (a link followed); none when nothing does.
std::optional<Stamp> stampOf(const std::filesystem::path& path);
// The real clock, whose time the file system gives its files, in nanoseconds.
std::int64_t realNowNs();

}  // namespace base::files
