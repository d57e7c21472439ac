#pragma once
// Binary property lists laid out by hand, object by object: how a test spells a file that
// no writer of ours would make (shared containers, offsets that lie, counts that overflow).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A binary list of `objects` (each its marker and contents, references `refWidth` bytes
// wide), the first on top. Entry i of the offset table points at object `entries[i]`, or at
// object i where no entries are given.
inline std::string binaryOf(const std::vector<std::string>& objects, std::size_t refWidth = 1,
                            std::vector<std::size_t> entries = {}) {
  std::string bytes = "bplist00";
  std::vector<std::uint32_t> offsets;
  for (const auto& object : objects) {
    offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    bytes += object;
  }
  if (entries.empty())
    for (std::size_t i = 0; i < objects.size(); ++i) entries.push_back(i);
  const std::size_t table = bytes.size();
  for (auto entry : entries)
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((offsets[entry] >> shift) & 0xFF);
  bytes += std::string(6, '\0');
  bytes += static_cast<char>(4);  // offset width
  bytes += static_cast<char>(refWidth);
  for (std::uint64_t field : {std::uint64_t{entries.size()}, std::uint64_t{0}, std::uint64_t{table}})
    for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>((field >> shift) & 0xFF);
  return bytes;
}

// A reference to object `index`, `width` bytes wide.
inline std::string refTo(std::size_t index, std::size_t width) {
  std::string out;
  for (std::size_t i = width; i-- > 0;) out += static_cast<char>((index >> (8 * i)) & 0xFF);
  return out;
}

// An array or dictionary marker with its count (a following integer from 15 on).
inline std::string marker(unsigned type, std::size_t count) {
  if (count < 15) return std::string(1, static_cast<char>(type << 4 | count));
  std::string out{static_cast<char>(type << 4 | 0x0F), '\x11'};
  out += static_cast<char>(count >> 8);
  out += static_cast<char>(count & 0xFF);
  return out;
}

// An ASCII text object.
inline std::string asciiObject(std::string_view text) { return marker(0x5, text.size()) + std::string(text); }

}  // namespace testing_support
