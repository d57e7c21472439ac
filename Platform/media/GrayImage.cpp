/*
 * Converts between the four-byte pixels of ui::Image and single luminance bytes; transparency is
 * blended into white on the way in, so the way back is opaque.
 */
#include "media/GrayImage.h"

#include "ui/Image.h"

namespace media {

GrayImage GrayImage::fromImage(const ui::Image& image) {
  if (image.isEmpty()) return {};
  GrayImage gray(image.pixelWidth(), image.pixelHeight());
  const auto& rgba = image.rgba();
  for (std::size_t i = 0; i < gray.pixels.size(); ++i) {
    const unsigned r = rgba[4 * i], g = rgba[4 * i + 1], b = rgba[4 * i + 2], a = rgba[4 * i + 3];
    // The weights add up to 1000, so white stays 255. Black at alpha 128 then blends to 255 * 127
    // / 255 = 127.
    const unsigned luma = (299 * r + 587 * g + 114 * b) / 1000;
    gray.pixels[i] = static_cast<std::uint8_t>((luma * a + 255 * (255 - a)) / 255);
  }
  return gray;
}

std::shared_ptr<const ui::Image> GrayImage::toImage(double scale) const {
  if (!isValid()) return ui::Image::empty();
  std::vector<std::uint8_t> rgba(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = pixels[i];
    rgba[4 * i + 3] = 0xFF;
  }
  return ui::Image::withPixels(width, height, std::move(rgba), scale);
}

}  // namespace media
