// Arbitrary bytes as a picture (avatars, article and chat pictures, uploads, codes to
// read): decoding must refuse what is not a picture or is beyond the limits before it
// allocates, decode the rest at full size or scaled to a box no smaller than asked, the
// header of a decoded picture must give its size, and a picture must go through the code
// reader without a crash.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "media/BarcodeReader.h"
#include "media/GrayImage.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kMediaMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string_view bytes = fuzz::text(data, size);
  auto image = ui::Image::withData(bytes);
  if (!image) std::abort();
  if (!image->isEmpty() && !ui::codec::withinLimits(image->pixelWidth(), image->pixelHeight())) std::abort();
  const auto header = ui::codec::pictureSize(bytes);
  if (!image->isEmpty() && header != ui::codec::PixelSize{image->pixelWidth(), image->pixelHeight()}) std::abort();

  // A 70-point avatar on a screen of two pixels a point.
  const ui::codec::PixelSize box{140, 140};
  auto scaled = ui::codec::decode(bytes, box);
  if (scaled.has_value() == image->isEmpty()) std::abort();
  if (scaled) {
    const bool wholeCovers = image->pixelWidth() >= box.width && image->pixelHeight() >= box.height;
    if (scaled->width > image->pixelWidth() || scaled->height > image->pixelHeight()) std::abort();
    if (wholeCovers && (scaled->width < box.width || scaled->height < box.height)) std::abort();
  }

  // Huge but valid pictures would only measure the code reader.
  if (static_cast<double>(image->pixelWidth()) * image->pixelHeight() > 4e6) return 0;
  auto gray = media::GrayImage::fromImage(*image);
  if (!image->isEmpty() && !gray.isValid()) std::abort();
  media::BarcodeReader::decode(gray);
  return 0;
}
