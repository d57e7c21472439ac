#pragma once
// JPEG (libjpeg-turbo) and PNG (libpng) in memory, as straight RGBA pixels. Pictures come
// from outside (replies, downloads, the album), so a header is read before any pixel is
// allocated: a picture claiming more than the limits below is refused, and one larger than
// the size it is shown at can be decoded scaled down. Nothing here touches shared state, so
// any thread may decode.

#include <cstdint>
#include <optional>
#include <span>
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

// Pixels held elsewhere, as a Bitmap lays them out: what encoding reads, never copied.
struct BitmapView {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;

  BitmapView(int width, int height, std::span<const std::uint8_t> rgba) : width(width), height(height), rgba(rgba) {}
  BitmapView(const Bitmap& bitmap) : BitmapView(bitmap.width, bitmap.height, bitmap.rgba) {}
};

// Where the bytes come from. The resource bundle's own pictures are trusted: their PNG
// checksums (each chunk's CRC and zlib's Adler-32) are not worked out. The limits hold for both.
enum class Origin { Outside, Bundle };

// Decodes JPEG or PNG bytes (told apart by their signature); nothing for anything else,
// corrupt data, or a picture beyond the limits. With a `fit` box, a picture larger than it
// in both directions comes out scaled down, never below the box: JPEG by the decoder's own
// scaling (eighths), PNG by averaging whole blocks of pixels. A side of the box of zero
// leaves that direction free (a page as wide as the screen, as tall as the picture makes it).
std::optional<Bitmap> decode(std::string_view bytes, PixelSize fit = {}, Origin origin = Origin::Outside);
// The size the header of JPEG or PNG bytes gives, read without decoding a pixel; nothing
// for anything else or for a picture beyond the limits.
std::optional<PixelSize> pictureSize(std::string_view bytes);
// As decode(), then brought down to the smallest size that covers the box with the
// picture's proportions: a picture shown in 140 × 140 pixels comes out 140 pixels on its
// shorter side, whatever steps the decoder could take.
std::optional<Bitmap> decodeCovering(std::string_view bytes, PixelSize fit, Origin origin = Origin::Outside);
// `bitmap` resampled to `size` (averaging whole blocks, then bilinear).
Bitmap resized(const Bitmap& bitmap, PixelSize size);

// How many decodes ran on the main thread so far: the test hook that keeps pictures
// from outside off it.
std::uint64_t mainThreadDecodes();
// `quality` from 1 to 100 on the codec's scale.
std::string encodeJpeg(BitmapView bitmap, int quality);
std::string encodePng(BitmapView bitmap);

}  // namespace ui::codec
