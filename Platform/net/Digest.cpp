/*
 * Makes SHA-256 hex digests and recognises text shaped like one.
 */
#include "net/Digest.h"

#include <algorithm>

#include "net/Sha256.h"

namespace net {

std::string sha256Hex(std::string_view bytes) {
  Sha256 digest;
  digest.add(bytes);
  return digest.hex();
}

bool isSha256Hex(std::string_view text) {
  // Without the length test, empty text would pass, since all_of accepts an empty range.
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace net
