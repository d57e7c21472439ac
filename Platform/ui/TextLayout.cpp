/*
 * Passes text on to TextMeasure after reducing the break mode to one of the two wrapping modes, so
 * that sizes and lines agree on where text breaks.
 */
#include "ui/TextLayout.h"

#include "ui/TextMeasure.h"

namespace ui {

namespace {
// Truncation is drawing's business; lines and sizes wrap only.
LineBreakMode wrapping(LineBreakMode mode) {
  // Clip and the truncating modes all wrap by words here.
  return mode == LineBreakMode::CharWrap ? LineBreakMode::CharWrap : LineBreakMode::WordWrap;
}
}  // namespace

double TextLayout::width(std::string_view text, const Font& font) { return TextMeasure::width(text, font); }

std::vector<std::string> TextLayout::lines(std::string_view text, const Font& font, double maxWidth,
                                           LineBreakMode mode) {
  std::vector<std::string> result;
  // Empty text still yields one line, an empty one.
  if (text.empty()) return {""};
  // A negative width becomes 0, meaning no wrapping; height and line count are unlimited too.
  for (auto& line : TextMeasure::layout(text, font, {maxWidth > 0 ? maxWidth : 0, 0}, 0, wrapping(mode)).lines)
    result.push_back(std::move(line.text));
  return result;
}

Size TextLayout::measure(std::string_view text, const Font& font, Size constraint, int numberOfLines,
                         LineBreakMode mode, double lineSpacing) {
  return TextMeasure::measure(text, font, constraint, numberOfLines, wrapping(mode), lineSpacing);
}

}  // namespace ui
