#pragma once
// Lays text out in lines for a font and width, the way labels and buttons need it: the
// wrapping side of the metric model that TextMeasure documents and implements (breaks at
// spaces and between wide East Asian characters, or anywhere with character wrapping; a
// line end always breaks). Truncation is left to TextMeasure::layout.

#include <string>
#include <string_view>
#include <vector>

#include "ui/Font.h"
#include "ui/Geometry.h"

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

class TextLayout {
 public:
  // Width of the text on one line.
  static double width(std::string_view text, const Font& font);
  // The lines of the text within `maxWidth` (no limit when 0 or less).
  static std::vector<std::string> lines(std::string_view text, const Font& font, double maxWidth, LineBreakMode mode);
  // The size the text takes within `constraint` (0 in either direction: no limit), showing at
  // most `numberOfLines` (0: no limit) with `lineSpacing` between lines. Empty text measures zero.
  static Size measure(std::string_view text, const Font& font, Size constraint, int numberOfLines, LineBreakMode mode,
                      double lineSpacing = 0);
};

}  // namespace ui
