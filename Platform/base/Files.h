#pragma once
// File helpers. Every write is atomic: a temporary file in the same folder is
// written, flushed and renamed over the target, so a reader sees the old file or
// the new one, never half of either.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base::files {
namespace fs = std::filesystem;

// The doctor's records, messages and caches are nobody else's: files are made readable and
// writable by their owner only, folders usable by their owner only, whatever the umask.
inline constexpr fs::perms kPrivateFile = fs::perms::owner_read | fs::perms::owner_write;
inline constexpr fs::perms kPrivateFolder = fs::perms::owner_all;

bool writeAtomically(const fs::path& path, std::string_view bytes, fs::perms permissions = kPrivateFile);
std::optional<std::string> read(const fs::path& path);
// At most the first `maxBytes` bytes: what a header reader needs of a large file.
std::optional<std::string> read(const fs::path& path, std::size_t maxBytes);

bool exists(const fs::path& path);
bool isDirectory(const fs::path& path);
// Size of a file in bytes; 0 when missing.
std::uint64_t size(const fs::path& path);
// Total size of the regular files under a folder.
std::uint64_t folderSize(const fs::path& path);
// Removes a file or a whole folder; true when nothing is left there.
bool remove(const fs::path& path);
// Removes `file` only when it is a regular file (never a link, never a folder) that lies, with
// every link on its way resolved, inside `folder`, resolved likewise; true when it was removed.
// So a link put in the way cannot lead the removal to a file elsewhere.
bool removeRegularFileInside(const fs::path& folder, const fs::path& file);
// Renames `file` to `name` in its own folder on the same terms; true when it was renamed.
bool renameRegularFileInside(const fs::path& folder, const fs::path& file, const std::string& name);
// Copies a file (atomically) or a folder; false when the source is missing or the copy fails.
// A copied file is private, and no more open than its source.
bool copy(const fs::path& from, const fs::path& to);
// Makes a folder and its missing parents private; folders already there stay as they are.
bool createDirectories(const fs::path& path);
// Makes an empty private file where none is, for a library that creates its files with
// wider rights (SQLite gives its journals the rights of their database); false when the
// path cannot hold a file (its folder missing among others).
bool createPrivateFile(const fs::path& path);
// Bytes free on the file system holding `path`.
std::uint64_t freeSpace(const fs::path& path);

// Writing where others may have put links. What lies in the home may have been put there by
// others, so these never write or remove through a link out of it: the folder is reached one
// name at a time from the home, each step resolved and checked to lie inside the home as
// resolved (a link from one folder of the home to another is followed), and the file's own
// name is never followed. A path outside the home is refused. Refusals are logged.

// The open descriptor of the regular file at `path` for writing, made private (and its missing
// folders made private) when absent: appended to, or emptied unless `append`. -1 when refused
// (a link at the file, a folder out of the home, anything but a regular file) or on failure.
int openInHome(const fs::path& path, bool append);
// The size of the regular file at `path` as openInHome would take it: 0 when it or its folder
// is missing; nothing when it would be refused.
std::optional<std::uint64_t> sizeInHome(const fs::path& path);
// Removes the one entry at `path`, a file or a link (never what a link leads to, never a
// folder), when its folder lies inside the home as resolved; true when nothing is left there.
bool removeFileInHome(const fs::path& path);

}  // namespace base::files
