#pragma once
// Checksums that test fixtures put into the bytes they forge (PNG chunks, gzip members).

#include <cstdint>
#include <string_view>

namespace testing_support {

// The CRC-32 of PNG, gzip and zip (reflected, polynomial 0xEDB88320).
inline std::uint32_t crc32(std::string_view data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace testing_support
