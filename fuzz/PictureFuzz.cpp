// Arbitrary bytes as a picture to read codes from: decoding must refuse what is not
// a picture, and a picture must go through the code reader without a crash.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/BarcodeReader.h"
#include "media/GrayImage.h"
#include "ui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto image = ui::Image::withData(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!image) std::abort();
  // Huge but valid headers would only measure the allocator.
  if (static_cast<double>(image->pixelWidth()) * image->pixelHeight() > 4e6) return 0;
  auto gray = media::GrayImage::fromImage(*image);
  if (!image->isEmpty() && !gray.isValid()) std::abort();
  media::BarcodeReader::decode(gray);
  return 0;
}
