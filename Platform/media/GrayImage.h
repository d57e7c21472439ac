#pragma once
// A picture as 8-bit luminance, one byte a pixel, rows from the top: what the code
// reader scans and the QR encoder draws.

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class Image;
}

namespace media {

struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  GrayImage() = default;
  GrayImage(int w, int h, std::uint8_t fill = 0xFF)
      : width(w), height(h), pixels(static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0), fill) {}

  // Sizes agree with the pixels and there is at least one.
  bool isValid() const {
    return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  // The luminance of a picture, transparent parts taken as white; invalid for an empty picture.
  static GrayImage fromImage(const ui::Image& image);
  // The pixels as an opaque grey picture of `scale` pixels a point.
  std::shared_ptr<const ui::Image> toImage(double scale = 1.0) const;

  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace media
