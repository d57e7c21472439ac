#include "ui/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/Label.h"

namespace ui {

namespace {

constexpr double kTolerance = 1e-9;
constexpr const char* kEllipsis = "\u2026";

struct Glyph {
  char32_t codePoint;
  std::uint32_t begin;  // bytes
  std::uint32_t end;
  std::uint32_t unit;  // UTF-16 index
  bool wide;
  double advance;
  double lineHeight;
  const Font* font;  // lives in the caller's text or attributes
};

// What one font contributes to each glyph, worked out once per font rather than per glyph.
struct FontMetrics {
  const Font* font;
  double em;  // the point size, bold included
  double lineHeight;
};

FontMetrics metricsOf(const Font& font) {
  return {&font, font.pointSize * (font.isBold() ? 1.05 : 1.0), font.lineHeight()};
}

// Invalid bytes read as U+FFFD, one byte at a time. `fonts` holds one font per UTF-16 unit
// (empty: `base` throughout).
std::vector<Glyph> decode(std::string_view text, const Font& base, const std::vector<Font>& fonts) {
  std::vector<Glyph> glyphs;
  glyphs.reserve(text.size());
  FontMetrics current = metricsOf(base);
  std::size_t i = 0, unit = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    char32_t cp = 0xFFFD;
    if (length == 1) {
      cp = byte;
    } else if (length > 1 && i + length <= text.size()) {
      cp = byte & (0xFF >> (length + 1));
      for (int k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
          length = 0;
          break;
        }
        cp = (cp << 6) | (next & 0x3F);
      }
      if (length == 0) cp = 0xFFFD;
    }
    if (length == 0 || i + length > text.size()) length = 1;
    if (!fonts.empty()) {
      const Font& font = unit < fonts.size() ? fonts[unit] : base;
      if (&font != current.font && !(font == *current.font)) current = metricsOf(font);
      current.font = &font;
    }
    double em = Font::emAdvance(cp);
    double advance = cp == '\n' || cp == '\r' ? 0 : current.em * em;
    glyphs.push_back({cp, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + length),
                      static_cast<std::uint32_t>(unit), em >= 1.0, advance, current.lineHeight, current.font});
    i += length;
    unit += cp >= 0x10000 ? 2 : 1;
  }
  return glyphs;
}

bool isSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

struct Range {
  std::size_t begin;  // glyph indices, trailing spaces trimmed
  std::size_t end;
};

std::size_t paragraphEnd(const std::vector<Glyph>& glyphs, std::size_t from) {
  while (from < glyphs.size() && glyphs[from].codePoint != '\n') ++from;
  return from;
}

// The same breaking rules as TextLayout::lines, over glyphs that each carry their font.
std::vector<Range> wrap(const std::vector<Glyph>& glyphs, double maxWidth, bool anywhere) {
  std::vector<Range> result;
  std::size_t start = 0;
  while (start <= glyphs.size()) {
    double lineWidth = 0;
    std::size_t i = start;
    std::size_t lastBreak = std::string::npos;
    bool hardBreak = false;
    for (; i < glyphs.size(); ++i) {
      const Glyph& g = glyphs[i];
      if (g.codePoint == '\n') {
        hardBreak = true;
        break;
      }
      bool breakBefore = anywhere || g.wide || (i > start && glyphs[i - 1].wide);
      if (maxWidth > 0 && lineWidth + g.advance > maxWidth + kTolerance && i > start && !isSpace(g.codePoint)) {
        if (breakBefore) lastBreak = i;
        break;
      }
      if (isSpace(g.codePoint)) {
        lastBreak = i + 1;
      } else if (breakBefore) {
        lastBreak = i;
      }
      lineWidth += g.advance;
    }
    std::size_t end = i, next = i;
    if (hardBreak) {
      next = i + 1;
    } else if (i < glyphs.size()) {
      if (lastBreak != std::string::npos && lastBreak > start && lastBreak <= i) end = next = lastBreak;
    }
    std::size_t trimmed = end;
    while (trimmed > start && (glyphs[trimmed - 1].codePoint == ' ' || glyphs[trimmed - 1].codePoint == '\r'))
      --trimmed;
    result.push_back({start, trimmed});
    if (!hardBreak && i >= glyphs.size()) break;
    while (!hardBreak && next < glyphs.size() && glyphs[next].codePoint == ' ') ++next;
    start = next;
    if (hardBreak && start == glyphs.size()) {
      result.push_back({start, start});
      break;
    }
  }
  return result;
}

TextLine makeLine(std::string_view text, const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end,
                  const Font& baseFont) {
  TextLine line;
  double x = 0;
  line.height = 0;
  for (std::size_t i = begin; i < end; ++i) {
    line.stops.emplace_back(glyphs[i].unit, x);
    x += glyphs[i].advance;
    line.height = std::max(line.height, glyphs[i].lineHeight);
  }
  std::size_t closing = end < glyphs.size() ? glyphs[end].unit : (glyphs.empty() ? 0 : glyphs.back().unit + 1);
  if (end > begin) closing = glyphs[end - 1].unit + (glyphs[end - 1].codePoint >= 0x10000 ? 2 : 1);
  line.stops.emplace_back(closing, x);
  if (line.height == 0) line.height = begin < glyphs.size() ? glyphs[begin].lineHeight : baseFont.lineHeight();
  line.width = x;
  line.location = begin < glyphs.size() ? glyphs[begin].unit : closing;
  std::size_t byteBegin = begin < glyphs.size() ? glyphs[begin].begin : text.size();
  std::size_t byteEnd = end < glyphs.size() ? glyphs[end].begin : text.size();
  if (end > begin) byteEnd = glyphs[end - 1].end;
  line.text = std::string(text.substr(byteBegin, byteEnd - byteBegin));
  return line;
}

// The part of glyphs [begin, paragraphEnd) that fits `maxWidth` with "…", cut as `mode` says.
TextLine truncate(std::string_view text, const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end,
                  double maxWidth, LineBreakMode mode, const Font& baseFont) {
  const Font& font = end > begin ? *glyphs[end - 1].font : baseFont;
  double ellipsis = font.advance(0x2026);
  double room = maxWidth - ellipsis;
  std::size_t headEnd = begin, tailBegin = end;
  double used = 0;
  if (mode == LineBreakMode::TruncateTail) {
    while (headEnd < end && used + glyphs[headEnd].advance <= room + kTolerance) used += glyphs[headEnd++].advance;
    while (headEnd > begin && glyphs[headEnd - 1].codePoint == ' ') --headEnd;
  } else if (mode == LineBreakMode::TruncateHead) {
    while (tailBegin > begin && used + glyphs[tailBegin - 1].advance <= room + kTolerance)
      used += glyphs[--tailBegin].advance;
  } else {
    // Middle: characters from both ends in turn, the head first.
    bool head = true;
    for (;;) {
      if (headEnd >= tailBegin) break;
      std::size_t at = head ? headEnd : tailBegin - 1;
      if (used + glyphs[at].advance > room + kTolerance) break;
      used += glyphs[at].advance;
      if (head) {
        ++headEnd;
      } else {
        --tailBegin;
      }
      head = !head;
    }
  }
  TextLine line = makeLine(text, glyphs, begin, headEnd, baseFont);
  line.location = begin < glyphs.size() ? glyphs[begin].unit : line.location;
  line.stops.pop_back();
  double x = line.width;
  line.stops.emplace_back(TextLine::kEllipsis, x);
  line.text += kEllipsis;
  x += ellipsis;
  TextLine tail = makeLine(text, glyphs, tailBegin, end, baseFont);
  tail.stops.pop_back();
  for (auto& [unit, at] : tail.stops) line.stops.emplace_back(unit, at + x);
  line.text += tail.text;
  x += tail.width;
  line.stops.emplace_back(end < glyphs.size() ? glyphs[end].unit : (glyphs.empty() ? 0 : glyphs.back().unit + 1), x);
  line.width = x;
  line.height = std::max({line.height, tail.height, font.lineHeight()});
  line.truncated = true;
  return line;
}

bool truncates(LineBreakMode mode) {
  return mode == LineBreakMode::TruncateTail || mode == LineBreakMode::TruncateHead ||
         mode == LineBreakMode::TruncateMiddle;
}

// Width and height of glyphs [begin, end): what measuring needs, without the line's text.
std::pair<double, double> metrics(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end,
                                  const Font& baseFont) {
  double width = 0, height = 0;
  for (std::size_t i = begin; i < end; ++i) {
    width += glyphs[i].advance;
    height = std::max(height, glyphs[i].lineHeight);
  }
  if (height == 0) height = begin < glyphs.size() ? glyphs[begin].lineHeight : baseFont.lineHeight();
  return {width, height};
}

// `detail` fills each line's text and character stops; measuring leaves them empty.
TextBlock layoutGlyphs(std::string_view text, const std::vector<Glyph>& glyphs, const Font& baseFont, Size size,
                       int numberOfLines, LineBreakMode mode, double lineSpacing, bool truncateLast, bool detail) {
  TextBlock block;
  if (text.empty()) return block;
  std::vector<Range> ranges;
  if (numberOfLines == 1) {
    std::size_t end = paragraphEnd(glyphs, 0);
    while (end > 0 && (glyphs[end - 1].codePoint == ' ' || glyphs[end - 1].codePoint == '\r')) --end;
    ranges.push_back({0, end});
  } else {
    ranges = wrap(glyphs, size.width, mode == LineBreakMode::CharWrap);
  }
  std::size_t count = ranges.size();
  if (numberOfLines > 0) count = std::min<std::size_t>(count, numberOfLines);
  if (size.height > 0) {
    double total = 0;
    std::size_t fit = 0;
    for (std::size_t k = 0; k < count; ++k) {
      double next =
          total + (k > 0 ? lineSpacing : 0) + metrics(glyphs, ranges[k].begin, ranges[k].end, baseFont).second;
      if (next > size.height + kTolerance && fit > 0) break;
      total = next;
      ++fit;
    }
    count = fit;
  }
  bool cut = count < ranges.size() || (numberOfLines == 1 && paragraphEnd(glyphs, 0) < glyphs.size());
  double top = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const Range& r = ranges[k];
    auto [width, height] = metrics(glyphs, r.begin, r.end, baseFont);
    bool last = k + 1 == count;
    bool overflows = size.width > 0 && width > size.width + kTolerance;
    TextLine line;
    if (last && (truncates(mode) || truncateLast) && (cut || overflows) && size.width > 0) {
      LineBreakMode how = truncates(mode) ? mode : LineBreakMode::TruncateTail;
      // The rest of the paragraph competes for the last line, as the phone shows it.
      line = truncate(text, glyphs, r.begin, cut ? paragraphEnd(glyphs, r.begin) : r.end, size.width, how, baseFont);
    } else if (detail) {
      line = makeLine(text, glyphs, r.begin, r.end, baseFont);
    } else {
      line.width = width;
      line.height = height;
    }
    line.top = top;
    top += line.height + lineSpacing;
    block.size.width = std::max(block.size.width, line.width);
    block.lines.push_back(std::move(line));
  }
  if (size.width > 0) block.size.width = std::min(block.size.width, size.width);
  if (!block.lines.empty()) block.size.height = top - lineSpacing;
  return block;
}

std::vector<Glyph> plainGlyphs(std::string_view text, const Font& font) {
  static const std::vector<Font> none;
  return decode(text, font, none);
}

// One font per UTF-16 unit: each run's, or the base font where a run sets none.
std::vector<Font> runFonts(const AttributedString& text, const Font& baseFont) {
  std::vector<Font> fonts;
  for (const auto& run : text.runs())
    for (std::size_t k = 0; k < run.length; ++k) fonts.push_back(run.attributes.font.value_or(baseFont));
  return fonts;
}

// `fonts` must outlive the glyphs, which point into it.
std::vector<Glyph> attributedGlyphs(const AttributedString& text, const std::vector<Font>& fonts,
                                    const Font& baseFont) {
  return decode(text.string(), baseFont, fonts);
}

}  // namespace

TextBlock TextMeasure::layout(std::string_view text, const Font& font, Size size, int numberOfLines, LineBreakMode mode,
                              double lineSpacing) {
  return layoutGlyphs(text, plainGlyphs(text, font), font, size, numberOfLines, mode, lineSpacing, false, true);
}

TextBlock TextMeasure::layout(const AttributedString& text, const Font& baseFont, Size size, int numberOfLines,
                              LineBreakMode mode) {
  auto fonts = runFonts(text, baseFont);
  return layoutGlyphs(text.string(), attributedGlyphs(text, fonts, baseFont), baseFont, size, numberOfLines, mode,
                      text.lineSpacing(), false, true);
}

Size TextMeasure::measure(std::string_view text, const Font& font, Size size, int numberOfLines, LineBreakMode mode,
                          double lineSpacing) {
  return layoutGlyphs(text, plainGlyphs(text, font), font, size, numberOfLines, mode, lineSpacing, false, false).size;
}

Size TextMeasure::measure(const AttributedString& text, const Font& baseFont, Size size, int numberOfLines,
                          LineBreakMode mode) {
  auto fonts = runFonts(text, baseFont);
  return layoutGlyphs(text.string(), attributedGlyphs(text, fonts, baseFont), baseFont, size, numberOfLines, mode,
                      text.lineSpacing(), false, false)
      .size;
}

Rect TextMeasure::boundingRect(std::string_view text, Size maxSize, unsigned options, const Font& font,
                               double lineSpacing) {
  bool lines = options & UsesLineFragmentOrigin;
  Size size = lines ? maxSize : Size{0, 0};
  auto block = layoutGlyphs(text, plainGlyphs(text, font), font, size, lines ? 0 : 1, LineBreakMode::WordWrap,
                            lineSpacing, options & TruncatesLastVisibleLine, false);
  return {0, 0, block.size.width, block.size.height};
}

Rect TextMeasure::boundingRect(const AttributedString& text, Size maxSize, unsigned options, const Font& baseFont) {
  bool lines = options & UsesLineFragmentOrigin;
  Size size = lines ? maxSize : Size{0, 0};
  auto fonts = runFonts(text, baseFont);
  auto block = layoutGlyphs(text.string(), attributedGlyphs(text, fonts, baseFont), baseFont, size, lines ? 0 : 1,
                            LineBreakMode::WordWrap, text.lineSpacing(), options & TruncatesLastVisibleLine, false);
  return {0, 0, block.size.width, block.size.height};
}

double TextMeasure::width(std::string_view text, const Font& font) {
  double total = 0;
  for (const auto& g : plainGlyphs(text, font)) total += g.advance;
  return total;
}

Size TextMeasure::sizeWithFont(std::string_view text, const Font& font) {
  return layout(text, font, {}, 1, LineBreakMode::Clip).size;
}

Size TextMeasure::sizeWithFont(std::string_view text, const Font& font, Size constrainedToSize, LineBreakMode mode) {
  return layout(text, font, constrainedToSize, 0, mode).size;
}

std::optional<std::size_t> TextMeasure::characterIndexAtPoint(const Label& label, Point point) {
  Rect bounds = label.bounds();
  const auto& attributed = label.attributedText();
  TextBlock block = attributed
                        ? layout(*attributed, label.font(), bounds.size, label.numberOfLines(), label.lineBreakMode())
                        : layout(label.text(), label.font(), bounds.size, label.numberOfLines(), label.lineBreakMode());
  double top = bounds.minY() + (bounds.height() - block.size.height) / 2;
  for (const auto& line : block.lines) {
    double lineTop = top + line.top;
    if (point.y < lineTop || point.y >= lineTop + line.height) continue;
    double left = bounds.minX();
    switch (label.textAlignment()) {
      case TextAlignment::Center:
        left += (bounds.width() - line.width) / 2;
        break;
      case TextAlignment::Right:
        left += bounds.width() - line.width;
        break;
      default:
        break;
    }
    double x = point.x - left;
    for (std::size_t k = 0; k + 1 < line.stops.size(); ++k) {
      if (x >= line.stops[k].second && x < line.stops[k + 1].second) {
        if (line.stops[k].first == TextLine::kEllipsis) return std::nullopt;
        return line.stops[k].first;
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace ui
