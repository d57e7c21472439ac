/*
 * Keeps a full set of attributes for each UTF-16 unit of the text, so overlapping ranges need no
 * splitting when they are set. The add methods all write through apply, which clamps the range.
 * Readers work from the same per-unit list, and runs() folds equal neighbours together when asked.
 */
#include "ui/AttributedString.h"

#include <algorithm>

#include "base/Text.h"

namespace ui {

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(base::text::utf16Length(text_)), perUnit_(length_, attributes) {}

template <typename Change>
void AttributedString::apply(std::size_t location, std::size_t length, Change change) {
  if (location >= length_) return;
  // Compares length with what is left instead of adding first, as location + length could wrap
  // round. In a text of 10 units, location 8 with length 5 ends at 10.
  std::size_t end = length > length_ - location ? length_ : location + length;
  for (std::size_t i = location; i < end; ++i) change(perUnit_[i]);
}

void AttributedString::addForegroundColor(std::size_t location, std::size_t length, Color color) {
  apply(location, length, [&](TextAttributes& a) { a.foregroundColor = color; });
}

void AttributedString::addFont(std::size_t location, std::size_t length, Font font) {
  apply(location, length, [&](TextAttributes& a) { a.font = font; });
}

void AttributedString::addUnderline(std::size_t location, std::size_t length) {
  apply(location, length, [](TextAttributes& a) { a.underline = true; });
}

void AttributedString::addLineSpacing(std::size_t location, std::size_t length, double spacing) {
  apply(location, length, [&](TextAttributes& a) { a.lineSpacing = spacing; });
}

TextAttributes AttributedString::attributesAt(std::size_t index) const {
  return index < length_ ? perUnit_[index] : TextAttributes{};
}

std::vector<AttributedString::Run> AttributedString::runs() const {
  std::vector<Run> result;
  for (std::size_t i = 0; i < length_; ++i) {
    // Only neighbours merge: attributes A, A, B, A give runs of 2, 1 and 1.
    if (!result.empty() && result.back().attributes == perUnit_[i]) {
      ++result.back().length;
    } else {
      result.push_back({i, 1, perUnit_[i]});
    }
  }
  return result;
}

double AttributedString::lineSpacing() const {
  double spacing = 0;
  for (const auto& a : perUnit_)
    if (a.lineSpacing) spacing = std::max(spacing, *a.lineSpacing);
  return spacing;
}

}  // namespace ui
