/*
 * Finds a movie's running time by walking its size-prefixed boxes. MovieFile::read seeks from one
 * top-level box to the next, loads the first "moov" whole, header included, and hands it to parse.
 * The parser looks inside it for "mvhd" and divides the duration there by the time scale. Both
 * walks check each size against the bytes that remain before using it, which keeps the later reads
 * in range.
 */
#include "media/MovieFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>


namespace media {

namespace {

// The movie box holds the tables of every sample; a larger one is no movie shown here.
constexpr std::uint64_t kMaximumMovieBox = 64ull * 1024 * 1024;

// Does no range check of its own, so the caller must know that `at + width` lies within `bytes`.
// The bytes 00 00 01 02 give 258.
std::uint64_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Both views point into the bytes given to nextBox, so a Box must not outlive them.
struct Box {
  std::string_view type;
  std::string_view body;
};

// The box at the start of `bytes`, and what follows it; nothing when its size lies.
std::optional<Box> nextBox(std::string_view& bytes) {
  if (bytes.size() < 8) return std::nullopt;
  std::uint64_t size = bigEndian(bytes, 0, 4);
  std::size_t header = 8;
  // A 32-bit size of 1 means the real size follows the type as 64 bits, which makes the header 16
  // bytes long.
  if (size == 1) {
    if (bytes.size() < 16) return std::nullopt;
    size = bigEndian(bytes, 8, 8);
    header = 16;
  } else if (size == 0) {
    size = bytes.size();  // to the end of the file
  }
  // A size below the header's would wrap the subtraction in the next step. Refusing it also means
  // each box consumes at least 8 bytes, so findBox's loop ends.
  if (size < header || size > bytes.size()) return std::nullopt;
  Box box{bytes.substr(4, 4), bytes.substr(header, static_cast<std::size_t>(size) - header)};
  bytes.remove_prefix(static_cast<std::size_t>(size));
  return box;
}

// Searches one level only, without entering the boxes it passes, and stops at the first match.
// `broken` tells damage from mere absence; it is only ever set, so the caller starts it at false.
std::optional<Box> findBox(std::string_view bytes, std::string_view type, bool* broken) {
  while (!bytes.empty()) {
    auto box = nextBox(bytes);
    if (!box) {
      *broken = true;
      return std::nullopt;
    }
    if (box->type == type) return box;
  }
  return std::nullopt;
}

std::optional<MovieFile> fail(std::string* why, const char* text) {
  if (why) *why = text;
  return std::nullopt;
}

}  // namespace

std::optional<MovieFile> MovieFile::parse(std::string_view bytes, std::string* why) {
  bool broken = false;
  auto moov = findBox(bytes, "moov", &broken);
  if (broken) return fail(why, "a box runs past the end of the file");
  if (!moov) return fail(why, "no movie box");
  auto mvhd = findBox(moov->body, "mvhd", &broken);
  if (broken) return fail(why, "a box runs past the end of the movie box");
  if (!mvhd) return fail(why, "no movie header");
  const std::string_view header = mvhd->body;
  if (header.empty()) return fail(why, "an empty movie header");
  const unsigned version = static_cast<unsigned char>(header[0]);
  // version and flags, the two dates, then the time scale and the duration.
  const std::size_t dates = version == 1 ? 16 : 8;
  const std::size_t durationWidth = version == 1 ? 8 : 4;
  if (version > 1) return fail(why, "a movie header of an unknown version");
  // Version 0 needs 4 + 8 + 4 + 4 = 20 bytes, version 1 needs 4 + 16 + 4 + 8 = 32.
  if (header.size() < 4 + dates + 4 + durationWidth) return fail(why, "a short movie header");
  const std::uint64_t scale = bigEndian(header, 4 + dates, 4);
  const std::uint64_t length = bigEndian(header, 8 + dates, durationWidth);
  if (scale == 0) return fail(why, "a time scale of 0");
  MovieFile movie;
  // The duration counts units of the time scale: 3000 at a scale of 600 is 5 seconds.
  movie.duration = static_cast<double>(length) / static_cast<double>(scale);
  return movie;
}

std::optional<MovieFile> MovieFile::read(const std::filesystem::path& file, std::string* why) {
  // The samples (often most of the file, and often before the movie box) are skipped, not read.
  std::ifstream in(file, std::ios::binary);
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (!in || error) return fail(why, "the file cannot be read");
  std::uint64_t at = 0;
  // Fewer than 8 bytes left cannot hold a box header and end the walk.
  while (at + 8 <= size) {
    std::string header(16, '\0');
    in.seekg(static_cast<std::streamoff>(at));
    // The last box may be shorter than 16 bytes, and asking for more than is there would fail the
    // read.
    const std::size_t headerBytes = static_cast<std::size_t>(std::min<std::uint64_t>(16, size - at));
    if (!in.read(header.data(), static_cast<std::streamsize>(headerBytes))) return fail(why, "the file cannot be read");
    std::uint64_t length = bigEndian(header, 0, 4);
    if (length == 1) {
      if (headerBytes < 16) return fail(why, "a box runs past the end of the file");
      length = bigEndian(header, 8, 8);
    } else if (length == 0) {
      length = size - at;
    }
    // Compared with what is left rather than by adding to `at`, since a 64-bit length could
    // overflow the sum.
    if (length < 8 || length > size - at) return fail(why, "a box runs past the end of the file");
    if (std::string_view(header).substr(4, 4) == "moov") {
      if (length > kMaximumMovieBox) return fail(why, "a movie box too large to read");
      std::string box(static_cast<std::size_t>(length), '\0');
      in.seekg(static_cast<std::streamoff>(at));
      if (!in.read(box.data(), static_cast<std::streamsize>(length))) return fail(why, "the file cannot be read");
      return parse(box, why);
    }
    at += length;
  }
  return fail(why, "no movie box");
}

}  // namespace media
