#pragma once
// The kinds of code the reader and the scanner recognise, and one code as read.

#include <string>
#include <vector>

namespace media {

enum class Symbology { QRCode, Code39, Code93, Code128, EAN13, EAN8 };

struct Symbol {
  Symbology type = Symbology::QRCode;
  std::string text;
  bool operator==(const Symbol&) const = default;
};

// Every kind, in the order above.
std::vector<Symbology> allSymbologies();
std::string toString(Symbology type);

}  // namespace media
