#pragma once
// File helpers. Every write is atomic: a temporary file in the same folder is
// written, flushed and renamed over the target, so a reader sees the old file or
// the new one, never half of either.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base::files {
namespace fs = std::filesystem;

bool writeAtomically(const fs::path& path, std::string_view bytes, fs::perms permissions = fs::perms::owner_read |
                                                                                        fs::perms::owner_write |
                                                                                        fs::perms::group_read |
                                                                                        fs::perms::others_read);
std::optional<std::string> read(const fs::path& path);

bool exists(const fs::path& path);
bool isDirectory(const fs::path& path);
// Size of a file in bytes; 0 when missing.
std::uint64_t size(const fs::path& path);
// Total size of the regular files under a folder.
std::uint64_t folderSize(const fs::path& path);
// Removes a file or a whole folder; true when nothing is left there.
bool remove(const fs::path& path);
// Copies a file (atomically) or a folder; false when the source is missing or the copy fails.
bool copy(const fs::path& from, const fs::path& to);
bool createDirectories(const fs::path& path);
// Bytes free on the file system holding `path`.
std::uint64_t freeSpace(const fs::path& path);

}  // namespace base::files
