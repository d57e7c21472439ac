#pragma once
// What a movie player needs to know of an MP4 or QuickTime file before it plays: that the
// file is one, and how long it runs. Read from the container's boxes ("ftyp", then "moov"
// with its "mvhd"), each walked by its own size; the samples themselves are not read.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace media {

struct MovieFile {
  // Seconds the movie runs.
  double duration = 0;

  // The movie of these bytes, or nothing (and why in `why`) when they are none: no
  // "moov" with a "mvhd", a box that runs past the end, a time scale of 0.
  static std::optional<MovieFile> parse(std::string_view bytes, std::string* why = nullptr);
  // The same from a file: its top-level boxes are walked by their sizes and only the movie
  // box (at most 64 MB) is read.
  static std::optional<MovieFile> read(const std::filesystem::path& file, std::string* why = nullptr);
};

}  // namespace media
