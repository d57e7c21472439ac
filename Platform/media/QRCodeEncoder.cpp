/*
 * Has libqrencode build the grid of modules, then paints each dark one as a block of pixels.
 * encodeImage() encodes twice: first at one pixel a module to learn the code's width, then at the
 * whole module size that suits the wanted side.
 */
#include "media/QRCodeEncoder.h"

#include <algorithm>
#include <memory>

#include <qrencode.h>

#include "ui/Image.h"

namespace media {

GrayImage QRCodeEncoder::encode(std::string_view text, int moduleSize, Level level) {
  // The largest code (version 40 at level L) holds 2953 bytes.
  if (text.empty() || text.size() > 2953 || moduleSize < 1 || moduleSize > 64) return {};
  QRecLevel qrLevel = QR_ECLEVEL_M;
  switch (level) {
    case Level::L: qrLevel = QR_ECLEVEL_L; break;
    case Level::M: qrLevel = QR_ECLEVEL_M; break;
    case Level::Q: qrLevel = QR_ECLEVEL_Q; break;
    case Level::H: qrLevel = QR_ECLEVEL_H; break;
  }
  // The length is passed along, so zero bytes in the text are kept. Version 0 lets the library
  // choose the smallest code that fits.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, qrLevel),
      &QRcode_free);
  // Text under the limit above can still be too long for a stronger level.
  if (!code) return {};

  // A code 21 modules wide becomes 21 + 2 * 4 = 29, or 232 pixels at 8 a module.
  const int modules = code->width + 2 * kQuietZone;
  // Starts all white, which already draws the quiet zone and the light modules.
  GrayImage image(modules * moduleSize, modules * moduleSize, 0xFF);
  for (int my = 0; my < code->width; ++my)
    for (int mx = 0; mx < code->width; ++mx) {
      // Bit 0 of each byte says whether the module is dark.
      if (!(code->data[my * code->width + mx] & 1)) continue;
      const int x0 = (mx + kQuietZone) * moduleSize, y0 = (my + kQuietZone) * moduleSize;
      for (int y = y0; y < y0 + moduleSize; ++y)
        for (int x = x0; x < x0 + moduleSize; ++x) image.at(x, y) = 0;
    }
  return image;
}

std::shared_ptr<const ui::Image> QRCodeEncoder::encodeImage(std::string_view text, double side, double scale,
                                                             Level level) {
  GrayImage one = encode(text, 1, level);
  if (!one.isValid() || side <= 0 || scale <= 0) return ui::Image::empty();
  // Rounded down to whole pixels: 100 points at scale 2 over 29 modules gives 200 / 29 = 6, a
  // picture of 174 pixels or 87 points. With less than one pixel a module it stays at 1, and the
  // picture comes out larger than `side`.
  const int moduleSize = std::max(1, static_cast<int>(side * scale / one.width));
  return encode(text, moduleSize, level).toImage(scale);
}

}  // namespace media
