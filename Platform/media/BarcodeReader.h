#pragma once
// Finds and reads codes in a picture with zbar: QR codes and the common linear
// barcodes. A picture without a code, or one that is not a valid picture, reads as
// no code at all.

#include <vector>

#include "media/GrayImage.h"
#include "media/Symbology.h"

namespace ui {
class Image;
}

namespace media {

class BarcodeReader {
 public:
  // The codes found, in the order zbar reports them, of the kinds in `types`.
  static std::vector<Symbol> decode(const GrayImage& image, const std::vector<Symbology>& types = allSymbologies());
  static std::vector<Symbol> decode(const ui::Image& image, const std::vector<Symbology>& types = allSymbologies());
};

}  // namespace media
