#pragma once
// A picture as the image loader hands it over: the bytes as fetched and, when the ui
// layer installed a decoder, the image it made of them.

#include <cstddef>
#include <memory>
#include <string>

namespace net {

struct Picture {
  std::string bytes;
  // What the installed decoder made; null without a decoder.
  std::shared_ptr<const void> decoded;
  // The bytes `decoded` holds (its pixels), as the decoder told them.
  std::size_t decodedBytes = 0;

  bool empty() const { return bytes.empty() && !decoded; }
};

}  // namespace net
