#pragma once
// Bytes spelled as hexadecimal digits, two a byte: how a test keeps a small file of another
// program beside the case it shows.

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string fromHex(std::string_view digits) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
  return bytes;
}

}  // namespace testing_support
