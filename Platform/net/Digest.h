#pragma once
// File names for cache entries: a digest of the key, so no address or body taken
// from outside ever becomes part of a path.

#include <string>
#include <string_view>

namespace net {

// SHA-256 of the bytes in lower-case hex (64 characters).
std::string sha256Hex(std::string_view bytes);
bool isSha256Hex(std::string_view text);

}  // namespace net
