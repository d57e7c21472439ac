#pragma once
// What tells one version of a regular file from the next, for a reader that keeps what it
// decoded of a file and reads it again only once the file has changed: its stamp (FileStamp.h).
// The time moves in steps of a few milliseconds: a rewrite to the same size within one step, in
// a reused inode, can look unchanged, so a writer of its own files tells its readers itself.

#include <filesystem>
#include <optional>

#include "base/FileStamp.h"

namespace base::files {

using Version = Stamp;

// The version of the file at `path`; none when there is no regular file there.
inline std::optional<Version> version(const std::filesystem::path& path) {
  auto stamp = stampOf(path);
  if (!stamp || !stamp->regularFile) return std::nullopt;
  return stamp;
}

}  // namespace base::files
