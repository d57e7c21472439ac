#include "media/Symbology.h"

namespace media {

std::vector<Symbology> allSymbologies() {
  return {Symbology::QRCode, Symbology::Code39, Symbology::Code93, Symbology::Code128, Symbology::EAN13, Symbology::EAN8};
}

std::string toString(Symbology type) {
  switch (type) {
    case Symbology::QRCode: return "QR Code";
    case Symbology::Code39: return "Code 39";
    case Symbology::Code93: return "Code 93";
    case Symbology::Code128: return "Code 128";
    case Symbology::EAN13: return "EAN-13";
    case Symbology::EAN8: return "EAN-8";
  }
  return "unknown";
}

}  // namespace media
