/*
 * Reads "#" colour text with alpha in the last place, unlike UIColorExtension, which expects it
 * first. The digits are scanned as one number, shifts and masks cut the components out of it, and
 * the count of characters after "#" picks the layout. Each failure is logged and ends in opaque
 * black, so the caller gets a colour in any case.
 */
#include "Tool/UIColorHelper.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Log.h"

namespace {

// The leading hexadecimal digits as one number; nothing when there is none.
std::optional<std::uint64_t> scanHex(std::string_view digits) {
  std::uint64_t value = 0;
  // Counting the digits tells a real zero from no number at all: "0" gives 0, "G" gives nothing.
  std::size_t read = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) break;
    value = value * 16 + static_cast<std::uint64_t>(std::isdigit(static_cast<unsigned char>(c))
                                                        ? c - '0'
                                                        : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    ++read;
  }
  if (read == 0) return std::nullopt;
  return value;
}

}  // namespace

ui::Color UIColorHelper::colorWithRGBA(std::string_view text) {
  const ui::Color black = ui::Color::rgba(0, 0, 0, 1);
  if (!text.starts_with('#')) {
    base::logWarning() << "Invalid RGB string: '" << text << "', missing '#' as prefix";
    return black;
  }
  auto digits = text.substr(1);
  auto value = scanHex(digits);
  if (!value) {
    base::logWarning() << "Scan hex error";
    return black;
  }
  // Dividing by 15 maps one digit onto 0 to 1: "#F80" is 0xF80, so the shifts 8, 4 and 0 give
  // 15/15, 8/15 and 0.
  auto nibble = [&](int shift) { return static_cast<double>((*value >> shift) & 0xF) / 15.0; };
  auto pair = [&](int shift) { return static_cast<double>((*value >> shift) & 0xFF) / 255.0; };
  // Eight digits fit easily into the 64-bit value. A much longer text may overflow it, but lands
  // in the default case, where the value is not used.
  switch (digits.size()) {
    case 3:
      return ui::Color::rgba(nibble(8), nibble(4), nibble(0), 1.0);
    case 4:
      return ui::Color::rgba(nibble(12), nibble(8), nibble(4), nibble(0));
    case 6:
      return ui::Color::rgba(pair(16), pair(8), pair(0), 1.0);
    case 8:
      return ui::Color::rgba(pair(24), pair(16), pair(8), pair(0));
    default:
      base::logWarning() << "Invalid RGB string: '" << text
                         << "', number of characters after '#' should be either 3, 4, 6 or 8";
      return black;
  }
}

ui::Color UIColorHelper::colorFromRGB(std::string_view text, double alpha) {
  // Alpha digits in the text have no effect here, and an unreadable text gives black with this
  // alpha, not opaque black.
  return colorWithRGBA(text).withAlpha(alpha);
}
