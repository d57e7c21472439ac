#pragma once
// JPEG (libjpeg-turbo) and PNG (libpng) in memory, as straight RGBA pixels.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::codec {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Decodes JPEG or PNG bytes (told apart by their signature); nothing for anything else or corrupt data.
std::optional<Bitmap> decode(std::string_view bytes);
// `quality` from 1 to 100 on the codec's scale.
std::string encodeJpeg(const Bitmap& bitmap, int quality);
std::string encodePng(const Bitmap& bitmap);

}  // namespace ui::codec
