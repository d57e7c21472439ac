#pragma once
// The kinds of code the reader and the scanner recognise, and one code as read.

#include <optional>
#include <string>
#include <vector>

namespace media {

// Code 39 mod 43 is Code 39 whose last character checks the others (their values summed,
// modulo 43); it is read without that character.
enum class Symbology { QRCode, Code39, Code39Mod43, Code93, Code128, EAN13, EAN8 };

struct Symbol {
  Symbology type = Symbology::QRCode;
  std::string text;
  bool operator==(const Symbol&) const = default;
};

// Every kind, in the order above.
std::vector<Symbology> allSymbologies();
std::string toString(Symbology type);
// The text of a Code 39 symbol without its mod 43 check character, when its last character
// is that check; nothing otherwise (a character Code 39 does not have, or a text too short).
std::optional<std::string> withoutMod43Check(const std::string& code39);

}  // namespace media
