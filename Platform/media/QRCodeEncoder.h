#pragma once
// Draws text as a QR code with libqrencode: black modules on white, each module a
// square of pixels, with the four-module quiet zone readers need around it.

#include <memory>
#include <string_view>

#include "media/GrayImage.h"

namespace ui {
class Image;
}

namespace media {

class QRCodeEncoder {
 public:
  // How much of the code may be damaged and still read: about 7, 15, 25 and 30 per cent.
  enum class Level { L, M, Q, H };
  static constexpr int kQuietZone = 4;

  // The code of `text` (taken as bytes), `moduleSize` pixels a module; an invalid
  // (empty) image when the text is empty, too long for a code, or moduleSize < 1.
  static GrayImage encode(std::string_view text, int moduleSize = 8, Level level = Level::M);
  // The same as a picture `side` points square (or a little smaller: modules stay whole
  // pixels) at `scale` pixels a point; an empty picture when no code can be made.
  static std::shared_ptr<const ui::Image> encodeImage(std::string_view text, double side, double scale = 1.0,
                                                      Level level = Level::M);
};

}  // namespace media
