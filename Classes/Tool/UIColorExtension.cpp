/*
 * Turns hexadecimal colour text into a colour, and a colour back into readable text.
 * colorWithHexString cleans the text, picks a layout by its length and has colorComponentFrom cut
 * out and scale each component. Only the length can reject a text: a character that is no
 * hexadecimal digit just ends the number of its own component early.
 */
#include "Tool/UIColorExtension.h"

#include <cctype>

#include "base/Text.h"

namespace UIColorExtension {

namespace {

// The value of the leading hexadecimal digits, as a scanner reads them; 0 without any.
unsigned leadingHexValue(std::string_view digits) {
  // Reading stops at the first other character, so "1G" gives 1 and "G1" gives 0. The layouts
  // below hand over two digits at most, which keeps the value within 255.
  unsigned value = 0;
  for (char c : digits) {
    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (c >= 'A' && c <= 'F')                     ? c - 'A' + 10
                : (c >= 'a' && c <= 'f')                     ? c - 'a' + 10
                                                             : -1;
    if (digit < 0) break;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

}  // namespace

std::optional<ui::Color> colorWithHexString(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != '#') digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto component = [&](std::size_t start, std::size_t length, int number) {
    return colorComponentFrom(digits, start, length, number);
  };
  // Lengths count UTF-16 units, as the phone counted them.
  switch (base::text::utf16Length(digits)) {
    case 3:
      return ui::Color::rgba(component(0, 1, 0), component(1, 1, 1), component(2, 1, 2), 1.0);
    // Alpha stands first but is the last argument: "8F00" gives alpha 136/255, red 1, green 0 and
    // blue 0.
    case 4:
      return ui::Color::rgba(component(1, 1, 1), component(2, 1, 2), component(3, 1, 3), component(0, 1, 0));
    case 6:
      return ui::Color::rgba(component(0, 2, 0), component(2, 2, 1), component(4, 2, 2), 1.0);
    case 8:
      return ui::Color::rgba(component(2, 2, 1), component(4, 2, 2), component(6, 2, 3), component(0, 2, 0));
    default:
      return std::nullopt;
  }
}

double colorComponentFrom(std::string_view text, std::size_t start, std::size_t length, int component) {
  // The component number is only checked for its range; start and length alone decide which digits
  // are read.
  if (component < 0 || component > 3) return 0;
  std::string digits = base::text::utf16Substr(text, start, length);
  // Doubling lets one digit span the full range: "F" becomes "FF" and gives 1.0, where a bare "F"
  // would give 15/255.
  if (length == 1) digits += digits;
  return leadingHexValue(digits) / 255.0;
}

std::string stringWithColor(const std::optional<ui::Color>& color) {
  if (!color) return {};
  // The casts cut and do not round: a component of 0.5 is 127.5 and prints as 127.
  return base::text::format("[%d,%d,%d,%f]", static_cast<int>(color->red * 255), static_cast<int>(color->green * 255),
                            static_cast<int>(color->blue * 255), color->alpha);
}

}  // namespace UIColorExtension
