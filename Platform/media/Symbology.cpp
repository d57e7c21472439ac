/*
 * Lists and names the kinds of code, and verifies a Code 39 check character by summing the values
 * of the characters before it.
 */
#include "media/Symbology.h"

#include <string_view>

namespace media {

std::vector<Symbology> allSymbologies() {
  return {Symbology::QRCode,  Symbology::Code39, Symbology::Code39Mod43, Symbology::Code93,
          Symbology::Code128, Symbology::EAN13,  Symbology::EAN8};
}

std::string toString(Symbology type) {
  switch (type) {
    case Symbology::QRCode: return "QR Code";
    case Symbology::Code39: return "Code 39";
    case Symbology::Code39Mod43: return "Code 39 mod 43";
    case Symbology::Code93: return "Code 93";
    case Symbology::Code128: return "Code 128";
    case Symbology::EAN13: return "EAN-13";
    case Symbology::EAN8: return "EAN-8";
  }
  // Reached only by a value that is none of the enumerators.
  return "unknown";
}

std::optional<std::string> withoutMod43Check(const std::string& code39) {
  // The characters of Code 39 in the order of their values 0 to 42.
  static constexpr std::string_view kValues = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  if (code39.size() < 2) return std::nullopt;
  std::size_t sum = 0;
  for (std::size_t i = 0; i + 1 < code39.size(); ++i) {
    const std::size_t value = kValues.find(code39[i]);
    // Lower-case letters end here too, as the alphabet has capitals only.
    if (value == std::string_view::npos) return std::nullopt;
    sum += value;
  }
  // For "A1B" the sum is 10 + 1 = 11, the value of B, so "A1" is returned. A last character
  // outside the alphabet gives npos, which cannot equal a remainder below 43.
  if (kValues.find(code39.back()) != sum % 43) return std::nullopt;
  return code39.substr(0, code39.size() - 1);
}

}  // namespace media
