#include "ui/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <cstdint>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/Checksums.h"
#include "ui/Image.h"

namespace {

using testing_support::crc32;
using ui::Image;
namespace codec = ui::codec;

codec::Bitmap solid(int width, int height, std::array<std::uint8_t, 4> colour) {
  codec::Bitmap bitmap{width, height, {}};
  bitmap.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int i = 0; i < width * height; ++i) bitmap.rgba.insert(bitmap.rgba.end(), colour.begin(), colour.end());
  return bitmap;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (count - 1 - i)));
}

// A real small JPEG whose frame header then claims another size: what a hostile server sends.
std::string jpegClaiming(std::uint32_t width, std::uint32_t height) {
  std::string bytes = codec::encodeJpeg(solid(16, 16, {90, 120, 200, 255}), 80);
  auto frame = bytes.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  putBigEndian(bytes, frame + 5, height, 2);
  putBigEndian(bytes, frame + 7, width, 2);
  return bytes;
}

// The same for PNG, its header's checksum made right so only the size is a lie.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string bytes = codec::encodePng(solid(1, 1, {1, 2, 3, 255}));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  putBigEndian(bytes, 16, width, 4);
  putBigEndian(bytes, 20, height, 4);
  putBigEndian(bytes, 29, crc32(std::string_view(bytes).substr(12, 17)), 4);
  return bytes;
}

long statusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// How far the resident memory's peak rises above where it stood while `work` runs.
template <class Work>
long peakGrowthKilobytes(Work work) {
  { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak starts again from now
  const long before = statusKilobytes("VmRSS");
  work();
  return statusKilobytes("VmHWM") - before;
}

TEST(ImageCodecTest, HeadersClaimingHugePicturesGiveEmptyPicturesWithoutTheMemory) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"JPEG of 16384 × 61441", jpegClaiming(16384, 61441)},
      {"JPEG of 8192 × 8192 (67 megapixels)", jpegClaiming(8192, 8192)},
      {"JPEG with a side over 16384", jpegClaiming(20000, 10)},
      {"PNG of 100,000 × 100,000", pngClaiming(100000, 100000)},
      {"PNG of 16385 × 1", pngClaiming(16385, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_LT(c.bytes.size(), 1000u);
    std::shared_ptr<const Image> image;
    const long growth = peakGrowthKilobytes([&] { image = Image::withData(c.bytes); });
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isEmpty());
    EXPECT_GE(growth, 0);
    EXPECT_LT(growth, 50 * 1024) << "kB";
    EXPECT_FALSE(codec::decode(c.bytes, {70, 70}).has_value());
    EXPECT_FALSE(codec::pictureSize(c.bytes).has_value());
  }
}

TEST(ImageCodecTest, HeadersGiveTheSizeWithoutDecoding) {
  EXPECT_EQ(codec::pictureSize(codec::encodeJpeg(solid(40, 24, {1, 2, 3, 255}), 80)), (codec::PixelSize{40, 24}));
  EXPECT_EQ(codec::pictureSize(codec::encodePng(solid(7, 300, {1, 2, 3, 255}))), (codec::PixelSize{7, 300}));
  const std::string png = codec::encodePng(solid(9, 5, {1, 2, 3, 255}));
  EXPECT_EQ(codec::pictureSize(png), (codec::PixelSize{9, 5}));
  for (std::string bytes : {std::string(), std::string("GIF89a"), png.substr(0, 12), std::string("\xFF\xD8\xFF")})
    EXPECT_FALSE(codec::pictureSize(bytes).has_value()) << bytes.size() << " bytes";
}

TEST(ImageCodecTest, PicturesWithinTheLimitsStillDecode) {
  EXPECT_TRUE(codec::withinLimits(16384, 2441));
  EXPECT_TRUE(codec::withinLimits(8000, 5000));
  EXPECT_FALSE(codec::withinLimits(8000, 5001));
  EXPECT_FALSE(codec::withinLimits(16385, 1));
  EXPECT_FALSE(codec::withinLimits(0, 10));

  auto wide = Image::withData(codec::encodePng(solid(16384, 1, {10, 20, 30, 255})));
  EXPECT_EQ(wide->pixelWidth(), 16384);
  EXPECT_EQ(wide->pixel(16383, 0), (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
}

TEST(ImageCodecTest, ALargeJpegShownSmallDecodesScaledByTheDecoder) {
  const std::string photo = codec::encodeJpeg(solid(4000, 3000, {200, 40, 40, 255}), 85);

  std::shared_ptr<const Image> avatar;
  // A 70-point avatar on a screen of two pixels a point wants 140 × 140 pixels: the
  // decoder takes an eighth of the photo, which still covers that, and the picture then
  // comes down to the smallest size that covers the view.
  const long growth = peakGrowthKilobytes([&] { avatar = Image::withData(photo, ui::Size{70, 70}, 2.0); });
  ASSERT_FALSE(avatar->isEmpty());
  EXPECT_EQ(avatar->pixelWidth(), 187);
  EXPECT_EQ(avatar->pixelHeight(), 140);
  EXPECT_LT(growth, 20 * 1024) << "kB: the full picture would take 48 MB";
  auto centre = avatar->pixel(93, 70);
  EXPECT_NEAR(centre[0], 200, 4);
  EXPECT_NEAR(centre[1], 40, 4);

  // The box decides the scale: never below what the view shows, never larger than needed.
  struct Case {
    codec::PixelSize fit;
    int width, height;
  } cases[] = {
      {{140, 140}, 500, 375},   {{500, 375}, 500, 375}, {{501, 100}, 1000, 750},
      {{1000, 1000}, 1500, 1125}, {{5000, 10}, 4000, 3000}, {{0, 0}, 4000, 3000},
      // A zero side leaves that direction free: a page as wide as the screen.
      {{750, 0}, 1000, 750},    {{0, 200}, 500, 375},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fit.width) + " × " + std::to_string(c.fit.height));
    auto bitmap = codec::decode(photo, c.fit);
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->width, c.width);
    EXPECT_EQ(bitmap->height, c.height);
  }
}

TEST(ImageCodecTest, ALargePngShownSmallIsReducedByAveragingBlocks) {
  // Columns alternate black and white: each averaged pair is mid grey.
  codec::Bitmap stripes = solid(600, 400, {0, 0, 0, 255});
  for (int y = 0; y < 400; ++y)
    for (int x = 1; x < 600; x += 2)
      for (int c = 0; c < 3; ++c) stripes.rgba[(static_cast<std::size_t>(y) * 600 + x) * 4 + c] = 255;
  const std::string bytes = codec::encodePng(stripes);

  auto reduced = codec::decode(bytes, {50, 50});
  ASSERT_TRUE(reduced.has_value());
  EXPECT_EQ(reduced->width, 75);
  EXPECT_EQ(reduced->height, 50);
  EXPECT_EQ(reduced->rgba[0], 128);
  EXPECT_EQ(reduced->rgba[3], 255);

  // A box that needs nearly every pixel leaves the picture as it is.
  auto full = codec::decode(bytes, {400, 300});
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->width, 600);
  EXPECT_EQ(full->rgba[4], 255);
}

// Each output pixel blends the four source pixels around its centre, in fixed point with
// 8 bits of fraction: the resampling written the plain way, to hold the fast one to.
codec::Bitmap bilinearByHand(const codec::Bitmap& from, codec::PixelSize size) {
  auto tap = [](int i, int fromSide, int toSide) {
    const double at = std::clamp((i + 0.5) * fromSide / toSide - 0.5, 0.0, fromSide - 1.0);
    const int low = static_cast<int>(at);
    return std::tuple{low, std::min(low + 1, fromSide - 1), static_cast<unsigned>(std::lround((at - low) * 256))};
  };
  codec::Bitmap out{size.width, size.height, {}};
  for (int y = 0; y < size.height; ++y) {
    const auto [top, bottom, fy] = tap(y, from.height, size.height);
    for (int x = 0; x < size.width; ++x) {
      const auto [left, right, fx] = tap(x, from.width, size.width);
      auto at = [&](int px, int py, int k) -> unsigned {
        return from.rgba[(static_cast<std::size_t>(py) * from.width + px) * 4 + k];
      };
      for (int k = 0; k < 4; ++k) {
        const unsigned upper = at(left, top, k) * (256 - fx) + at(right, top, k) * fx;
        const unsigned lower = at(left, bottom, k) * (256 - fx) + at(right, bottom, k) * fx;
        out.rgba.push_back(static_cast<std::uint8_t>((upper * (256 - fy) + lower * fy + 32768) >> 16));
      }
    }
  }
  return out;
}

TEST(ImageCodecTest, ResamplingBlendsTheFourPixelsAroundEachCentre) {
  codec::Bitmap source{37, 23, {}};
  unsigned seed = 11;
  for (int i = 0; i < 37 * 23 * 4; ++i) {
    seed = seed * 1103515245u + 12345u;
    source.rgba.push_back(static_cast<std::uint8_t>(seed >> 24));
  }
  // Only sizes that take no whole-block step first: under half the source in neither direction.
  const codec::PixelSize sizes[] = {{30, 20}, {19, 12}, {37, 23}, {50, 41}, {74, 46}, {1, 1}, {36, 1}, {1, 22}};
  for (const auto size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    const auto resampled = codec::resized(source, size);
    ASSERT_EQ(resampled.width, size.width);
    ASSERT_EQ(resampled.height, size.height);
    if (size.width * 2 <= source.width && size.height * 2 <= source.height) continue;
    if (size == codec::PixelSize{source.width, source.height}) {
      EXPECT_EQ(resampled.rgba, source.rgba);
      continue;
    }
    EXPECT_EQ(resampled.rgba, bilinearByHand(source, size).rgba);
  }
}

// Encoding reads the pixels where they are: the middle rows of a larger picture encode as a
// picture of those rows alone, and a picture encodes its own pixels.
TEST(ImageCodecTest, EncodingReadsAViewOfPixelsHeldElsewhere) {
  codec::Bitmap tall = solid(8, 12, {10, 20, 30, 255});
  for (std::size_t i = 0; i < tall.rgba.size(); ++i) tall.rgba[i] = static_cast<std::uint8_t>(i * 7);
  const std::size_t row = 8 * 4;
  const codec::Bitmap middle{8, 4, std::vector<std::uint8_t>(tall.rgba.begin() + 4 * row, tall.rgba.begin() + 8 * row)};
  const codec::BitmapView view{8, 4, std::span<const std::uint8_t>(tall.rgba).subspan(4 * row, 4 * row)};
  EXPECT_EQ(codec::encodeJpeg(view, 90), codec::encodeJpeg(middle, 90));
  EXPECT_EQ(codec::encodePng(view), codec::encodePng(middle));
  // A view whose pixels do not fill its size is refused, not read past its end.
  const codec::BitmapView tooFew{8, 5, std::span<const std::uint8_t>(tall.rgba).subspan(4 * row, 4 * row)};
  EXPECT_EQ(codec::encodeJpeg(tooFew, 90), "");
  EXPECT_EQ(codec::encodePng(tooFew), "");

  const auto picture = Image::withPixels(8, 12, tall.rgba);
  EXPECT_EQ(picture->jpegData(0.9), codec::encodeJpeg(tall, 90));
  EXPECT_EQ(picture->pngData(), codec::encodePng(tall));
}

// ---- The bundle's own pictures ----

std::uint32_t adler32(std::string_view data) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : data) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

std::string bigEndian(std::uint32_t value) {
  std::string bytes(4, '\0');
  putBigEndian(bytes, 0, value, 4);
  return bytes;
}

std::string chunk(const std::string& type, const std::string& data) {
  return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A PNG of `rows` (each row its filter byte, then its samples) with what else `extra`
// chunks say, its pixels stored uncompressed in one zlib block.
std::string pngOf(std::uint32_t width, std::uint32_t height, int depth, int colour, const std::string& rows,
                  const std::string& extra = {}) {
  std::string header = bigEndian(width) + bigEndian(height);
  header += {static_cast<char>(depth), static_cast<char>(colour), 0, 0, 0};
  std::string zlib = "\x78\x01";
  zlib += '\x01';  // the last block, stored
  const auto size = static_cast<std::uint16_t>(rows.size());
  zlib += {static_cast<char>(size & 0xFF), static_cast<char>(size >> 8), static_cast<char>(~size & 0xFF),
           static_cast<char>((~size >> 8) & 0xFF)};
  zlib += rows + bigEndian(adler32(rows));
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + extra + chunk("IDAT", zlib) + chunk("IEND", "");
}

// Every kind of picture decodes as a bundle picture to exactly the pixels the checked
// reader gives.
TEST(ImageCodecTest, BundlePicturesOfEveryKindDecodeToTheSamePixels) {
  const std::string palette = chunk("PLTE", std::string("\x10\x20\x30\xF0\xE0\xD0\x00\x80\xFF", 9));
  struct Case {
    const char* what;
    std::string png;
  } cases[] = {
      {"grey", pngOf(3, 2, 8, 0, std::string("\0\x40\x80\xFF\0\x00\x10\x20", 8))},
      {"grey of 1 bit", pngOf(3, 2, 1, 0, std::string("\0\xA0\0\x40", 4))},
      {"grey and alpha", pngOf(2, 2, 8, 4, std::string("\0\x40\x80\xFF\x00\0\x10\x20\x30\x40", 10))},
      {"RGB", pngOf(2, 2, 8, 2, std::string("\0\x01\x02\x03\x04\x05\x06\0\x07\x08\x09\x0A\x0B\x0C", 14))},
      {"RGB with a transparent colour",
       pngOf(2, 1, 8, 2, std::string("\0\x01\x02\x03\x04\x05\x06", 7),
             chunk("tRNS", std::string("\0\x04\0\x05\0\x06", 6)))},
      {"RGBA", pngOf(2, 2, 8, 6, std::string("\0\x01\x02\x03\x04\x05\x06\x07\x08\0\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 18))},
      {"RGBA with the rows filtered",
       pngOf(2, 2, 8, 6, std::string("\x01\x01\x02\x03\x04\x05\x06\x07\x08\x02\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 18))},
      {"palette", pngOf(3, 1, 8, 3, std::string("\0\x00\x01\x02", 4), palette)},
      {"palette with transparency", pngOf(3, 1, 8, 3, std::string("\0\x02\x01\x00", 4), palette + chunk("tRNS", "\x80\x00"))},
      {"palette of 2 bits", pngOf(3, 1, 2, 3, std::string("\0\x24", 2), palette)},
      {"RGB of 16 bits", pngOf(1, 1, 16, 2, std::string("\0\x12\x34\x56\x78\x9A\xBC", 7))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto checked = codec::decode(c.png);
    const auto bundled = codec::decode(c.png, {}, codec::Origin::Bundle);
    ASSERT_TRUE(checked.has_value());
    ASSERT_TRUE(bundled.has_value());
    EXPECT_EQ(bundled->width, checked->width);
    EXPECT_EQ(bundled->height, checked->height);
    EXPECT_EQ(bundled->rgba, checked->rgba);
  }
  const auto grey = codec::decode(cases[0].png, {}, codec::Origin::Bundle);
  EXPECT_EQ(std::vector<std::uint8_t>(grey->rgba.begin(), grey->rgba.begin() + 8),
            (std::vector<std::uint8_t>{0x40, 0x40, 0x40, 0xFF, 0x80, 0x80, 0x80, 0xFF}));
}

// The bundle's pictures are read without working out their checksums; one from outside
// with a wrong checksum is refused. The limits hold for both.
TEST(ImageCodecTest, BundlePicturesAreReadWithoutTheirChecksums) {
  const std::string rows("\0\x01\x02\x03\x04\x05\x06\x07\x08\0\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 18);
  const std::string good = pngOf(2, 2, 8, 6, rows);
  const auto pixels = codec::decode(good);
  ASSERT_TRUE(pixels.has_value());

  std::string wrongCrc = good;
  const auto idat = wrongCrc.find("IDAT");
  const auto idatLength = (static_cast<unsigned char>(wrongCrc[idat - 2]) << 8) | static_cast<unsigned char>(wrongCrc[idat - 1]);
  wrongCrc[idat + 4 + idatLength] ^= 0x5A;
  EXPECT_FALSE(codec::decode(wrongCrc).has_value()) << "a picture from outside is checked";
  auto read = codec::decode(wrongCrc, {}, codec::Origin::Bundle);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->rgba, pixels->rgba);

  // The zlib stream's own checksum wrong, the chunk's made right for it.
  std::string wrongAdler = good;
  wrongAdler[idat + 4 + idatLength - 1] ^= 0x5A;
  putBigEndian(wrongAdler, idat + 4 + idatLength, crc32(std::string_view(wrongAdler).substr(idat, 4 + idatLength)), 4);
  read = codec::decode(wrongAdler, {}, codec::Origin::Bundle);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->rgba, pixels->rgba);

  EXPECT_FALSE(codec::decode(pngClaiming(20000, 20000), {}, codec::Origin::Bundle).has_value());
}

}  // namespace
