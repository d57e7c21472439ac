#pragma once
// JPEG (libjpeg-turbo) and PNG (libpng) in memory, as straight RGBA pixels. Pictures come
// from outside (replies, downloads, the album), so a header is read before any pixel is
// allocated: a picture claiming more than the limits below is refused, and one larger than
// the size it is shown at can be decoded scaled down. Nothing here touches shared state, so
// any thread may decode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::codec {

// The largest picture decoded: 40 megapixels, no side over 16,384 pixels.
inline constexpr int kMaxSide = 16384;
inline constexpr std::int64_t kMaxPixels = 40'000'000;
bool withinLimits(std::int64_t width, std::int64_t height);

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Decodes JPEG or PNG bytes (told apart by their signature); nothing for anything else,
// corrupt data, or a picture beyond the limits. With a `fit` box, a picture larger than it
// in both directions comes out scaled down, never below the box: JPEG by the decoder's own
// scaling (eighths), PNG by averaging whole blocks of pixels.
std::optional<Bitmap> decode(std::string_view bytes, PixelSize fit = {});
// `quality` from 1 to 100 on the codec's scale.
std::string encodeJpeg(const Bitmap& bitmap, int quality);
std::string encodePng(const Bitmap& bitmap);

}  // namespace ui::codec
