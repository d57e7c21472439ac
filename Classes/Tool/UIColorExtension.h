#pragma once
// Colours written as hexadecimal text, as every colour of the application is
// ("#0dc3ce", the accent colour): "RGB", "ARGB", "RRGGBB" or "AARRGGBB", alpha first.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ui/Color.h"

namespace UIColorExtension {

// Every "#" removed wherever it stands, upper-cased; nothing for a text of another length.
std::optional<ui::Color> colorWithHexString(std::string_view text);
// `length` hexadecimal digits at `start` (one digit reads doubled, "A" as "AA") divided by
// 255, for component numbers 0 to 3; 0 for any other number.
double colorComponentFrom(std::string_view text, std::size_t start, std::size_t length, int component);
// "[r,g,b,alpha]": red, green and blue times 255 cut to whole numbers; "" for no colour.
std::string stringWithColor(const std::optional<ui::Color>& color);

}  // namespace UIColorExtension
