#pragma once
// Measures and lays out text with the one metric model that labels, row heights and a
// future renderer share, so a height measured here is the height drawn everywhere:
//
//   advance     per code point, from the font size (Font::advance): a full em for the wide
//               characters of East Asian scripts and emoji, half an em for ASCII, 0.6 em for
//               anything else; bold faces 5% wider. Line ends advance nothing.
//   line height 1.2 em of the largest font on the line (the font's leading included, so
//               UsesFontLeading changes nothing); an empty line takes the font in force there.
//   spacing     the paragraph line spacing goes between lines, not after the last one.
//   wrapping    word wrapping breaks after spaces and before and after wide characters;
//               character wrapping anywhere; a word wider than the line breaks where it must.
//               A line end always breaks; spaces at a wrapped line's end take no width and
//               do not start the next line.
//   limits      a height limit keeps the lines that fit whole (at least one); a line limit
//               keeps that many. Sizes are not rounded: callers round up as on the phone.
//   truncation  tail, head and middle modes replace what does not fit on the last visible
//               line (or on a single line) with "…"; clip and the wrapping modes cut without it.
//
// Attributed text measures each run with its own font (the label's font where a run sets
// none) and uses its largest line spacing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/Geometry.h"
#include "ui/TextLayout.h"

namespace ui {

class Label;

// Options of boundingRect, combined with |.
enum StringDrawingOptions : unsigned {
  // Lays the text out in lines within the width; without it the text is one line, unlimited.
  UsesLineFragmentOrigin = 1u << 0,
  UsesFontLeading = 1u << 1,
  // With a height limit, the last line that fits ends in "…" when text is left over.
  TruncatesLastVisibleLine = 1u << 5,
};

// One laid-out line: what it shows and where its characters lie.
struct TextLine {
  static constexpr std::size_t kEllipsis = static_cast<std::size_t>(-1);

  std::string text;          // as shown, "…" included
  std::size_t location = 0;  // UTF-16 index of the first character of the text shown
  double width = 0;
  double height = 0;
  double top = 0;  // from the top of the text block
  bool truncated = false;
  // For each character shown: its UTF-16 index (kEllipsis for the "…") and the x where it
  // starts; the last entry closes the line at its width.
  std::vector<std::pair<std::size_t, double>> stops;
};

struct TextBlock {
  std::vector<TextLine> lines;
  Size size;
};

class TextMeasure {
 public:
  // The text's box within `maxSize` (0 in a direction: no limit), at the origin.
  static Rect boundingRect(std::string_view text, Size maxSize, unsigned options, const Font& font,
                           double lineSpacing = 0);
  static Rect boundingRect(const AttributedString& text, Size maxSize, unsigned options,
                           const Font& baseFont = Font::systemFont(12));
  // The advances of every character, line ends taking none.
  static double width(std::string_view text, const Font& font);
  // One line (up to the first line end), as wide as it needs.
  static Size sizeWithFont(std::string_view text, const Font& font);
  // Lines within the width, at most the height (0: no limit).
  static Size sizeWithFont(std::string_view text, const Font& font, Size constrainedToSize, LineBreakMode mode);

  // The size `layout` would give, without building each line's text.
  static Size measure(std::string_view text, const Font& font, Size size, int numberOfLines, LineBreakMode mode,
                      double lineSpacing = 0);
  static Size measure(const AttributedString& text, const Font& baseFont, Size size, int numberOfLines,
                      LineBreakMode mode);

  // The lines shown within `size` (0 in a direction: no limit), at most `numberOfLines`
  // (0: no limit), truncated by `mode`.
  static TextBlock layout(std::string_view text, const Font& font, Size size, int numberOfLines, LineBreakMode mode,
                          double lineSpacing = 0);
  static TextBlock layout(const AttributedString& text, const Font& baseFont, Size size, int numberOfLines,
                          LineBreakMode mode);

  // The UTF-16 index of the character under `point` (the label's coordinates), as the label
  // shows its text: vertically centred, aligned as set. None off the text or on a "…".
  static std::optional<std::size_t> characterIndexAtPoint(const Label& label, Point point);
};

}  // namespace ui
