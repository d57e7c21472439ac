#pragma once
// What files::read takes: regular files only, never through a link that leads from inside
// the home to outside it, and a whole file no larger than the cap of its kind; a folder, a
// FIFO, a device, such a link or a file over its cap reads as absent, logged. The home is
// the doctor's, but what lies in it may have been put there by others.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace base::files {

// How large a file read whole may be, by kind; read(path) takes the Media cap.
enum class SizeCap : std::uint64_t {
  Record = 64ull << 20,  // settings, defaults, archives, property lists, stores of keys and texts
  Media = 512ull << 20,  // pictures, sound, documents, attachments, stored pages
};

std::optional<std::string> read(const std::filesystem::path& path, SizeCap cap);

}  // namespace base::files
