#include "ui/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <array>

#include "ui/Label.h"

namespace ui {

namespace {

constexpr double kTolerance = 1e-9;
constexpr const char* kEllipsis = "\u2026";

// What wrapping needs to know of a character.
enum class Kind : std::uint8_t { LineEnd, Return, Space, Tab, WideSpace, Narrow, Other, Wide };
constexpr std::size_t kKinds = 8;

Kind kindOf(char32_t cp) {
  if (cp == '\n') return Kind::LineEnd;
  if (cp == '\r') return Kind::Return;
  if (cp == ' ') return Kind::Space;
  if (cp == '\t') return Kind::Tab;
  if (cp == 0x3000) return Kind::WideSpace;
  if (cp < 0x80) return Kind::Narrow;
  return Font::isWide(cp) ? Kind::Wide : Kind::Other;
}

bool isSpace(Kind kind) { return kind == Kind::Space || kind == Kind::Tab || kind == Kind::WideSpace; }
bool isWide(Kind kind) { return kind == Kind::Wide || kind == Kind::WideSpace; }
// Trimmed from a line's end.
bool isTrailing(Kind kind) { return kind == Kind::Space || kind == Kind::Return; }

struct Glyph {
  char32_t codePoint;
  std::uint32_t begin;  // bytes
  std::uint32_t end;
  std::uint32_t unit;  // UTF-16 index
  Kind kind;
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

// The advance of each kind of character in one font: the same products decode() makes per glyph.
std::array<double, kKinds> advancesOf(const FontMetrics& metrics) {
  static constexpr char32_t kSample[kKinds] = {'\n', '\r', ' ', '\t', 0x3000, 'a', 0xFFFD, 0x4E00};
  std::array<double, kKinds> advances{};
  for (std::size_t k = 0; k < kKinds; ++k)
    advances[k] = k <= static_cast<std::size_t>(Kind::Return) ? 0 : metrics.em * Font::emAdvance(kSample[k]);
  return advances;
}

// The code point at byte `i` and its length in bytes; invalid bytes read as U+FFFD, one byte at a time.
char32_t decodeAt(std::string_view text, std::size_t i, int& length) {
  auto byte = static_cast<unsigned char>(text[i]);
  length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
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
  return cp;
}

// `fonts` holds one font per UTF-16 unit (empty: `base` throughout).
std::vector<Glyph> decode(std::string_view text, const Font& base, const std::vector<Font>& fonts) {
  std::vector<Glyph> glyphs;
  glyphs.reserve(text.size());
  FontMetrics current = metricsOf(base);
  std::size_t i = 0, unit = 0;
  while (i < text.size()) {
    int length;
    const char32_t cp = decodeAt(text, i, length);
    if (!fonts.empty()) {
      const Font& font = unit < fonts.size() ? fonts[unit] : base;
      if (&font != current.font && !(font == *current.font)) current = metricsOf(font);
      current.font = &font;
    }
    double em = Font::emAdvance(cp);
    double advance = cp == '\n' || cp == '\r' ? 0 : current.em * em;
    glyphs.push_back({cp, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + length),
                      static_cast<std::uint32_t>(unit), kindOf(cp), advance, current.lineHeight, current.font});
    i += length;
    unit += cp >= 0x10000 ? 2 : 1;
  }
  return glyphs;
}

// Decoded glyphs, each with its font, position and code point: what lines with text need.
struct GlyphRecords {
  static constexpr bool kDetailed = true;
  const std::vector<Glyph>& glyphs;
  std::size_t size() const { return glyphs.size(); }
  Kind kind(std::size_t i) const { return glyphs[i].kind; }
  double advance(std::size_t i) const { return glyphs[i].advance; }
  double lineHeight(std::size_t i) const { return glyphs[i].lineHeight; }
};

// Text in one font as kinds of characters only, a byte each: all that a size needs. The
// buffer is the calling thread's, reused from one measure to the next.
struct PlainKinds {
  static constexpr bool kDetailed = false;
  const std::vector<Kind>& kinds;
  std::array<double, kKinds> advances;
  double height;
  std::size_t size() const { return kinds.size(); }
  Kind kind(std::size_t i) const { return kinds[i]; }
  double advance(std::size_t i) const { return advances[static_cast<std::size_t>(kinds[i])]; }
  double lineHeight(std::size_t) const { return height; }
};

PlainKinds plainKinds(std::string_view text, const Font& font) {
  thread_local std::vector<Kind> buffer;
  // At most a kind per byte; the common cases (ASCII, and the three-byte characters of
  // Chinese text) are decoded inline.
  buffer.resize(text.size());
  Kind* out = buffer.data();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char byte = bytes[i];
    if (byte < 0x80) {
      *out++ = kindOf(byte);
      ++i;
    } else if ((byte >> 4) == 0xE && i + 2 < size && (bytes[i + 1] & 0xC0) == 0x80 && (bytes[i + 2] & 0xC0) == 0x80) {
      *out++ = kindOf(static_cast<char32_t>(((byte & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F)));
      i += 3;
    } else {
      int length;
      *out++ = kindOf(decodeAt(text, i, length));
      i += length;
    }
  }
  buffer.resize(static_cast<std::size_t>(out - buffer.data()));
  const FontMetrics metrics = metricsOf(font);
  return {buffer, advancesOf(metrics), metrics.lineHeight};
}

struct Range {
  std::size_t begin;  // glyph indices, trailing spaces trimmed
  std::size_t end;
};

template <typename Glyphs>
std::size_t paragraphEnd(const Glyphs& glyphs, std::size_t from) {
  while (from < glyphs.size() && glyphs.kind(from) != Kind::LineEnd) ++from;
  return from;
}

// The same breaking rules as TextLayout::lines, over glyphs that each carry their font.
template <typename Glyphs>
std::vector<Range> wrap(const Glyphs& glyphs, double maxWidth, bool anywhere) {
  std::vector<Range> result;
  std::size_t start = 0;
  while (start <= glyphs.size()) {
    double lineWidth = 0;
    std::size_t i = start;
    std::size_t lastBreak = std::string::npos;
    bool hardBreak = false;
    bool afterWide = false;
    for (; i < glyphs.size(); ++i) {
      const Kind kind = glyphs.kind(i);
      if (kind == Kind::LineEnd) {
        hardBreak = true;
        break;
      }
      const double advance = glyphs.advance(i);
      const bool wide = isWide(kind);
      bool breakBefore = anywhere || wide || afterWide;
      if (maxWidth > 0 && lineWidth + advance > maxWidth + kTolerance && i > start && !isSpace(kind)) {
        if (breakBefore) lastBreak = i;
        break;
      }
      if (isSpace(kind)) {
        lastBreak = i + 1;
      } else if (breakBefore) {
        lastBreak = i;
      }
      lineWidth += advance;
      afterWide = wide;
    }
    std::size_t end = i, next = i;
    if (hardBreak) {
      next = i + 1;
    } else if (i < glyphs.size()) {
      if (lastBreak != std::string::npos && lastBreak > start && lastBreak <= i) end = next = lastBreak;
    }
    std::size_t trimmed = end;
    while (trimmed > start && isTrailing(glyphs.kind(trimmed - 1))) --trimmed;
    result.push_back({start, trimmed});
    if (!hardBreak && i >= glyphs.size()) break;
    while (!hardBreak && next < glyphs.size() && glyphs.kind(next) == Kind::Space) ++next;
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
template <typename Glyphs>
std::pair<double, double> metrics(const Glyphs& glyphs, std::size_t begin, std::size_t end, const Font& baseFont) {
  double width = 0, height = 0;
  for (std::size_t i = begin; i < end; ++i) {
    width += glyphs.advance(i);
    height = std::max(height, glyphs.lineHeight(i));
  }
  if (height == 0) height = begin < glyphs.size() ? glyphs.lineHeight(begin) : baseFont.lineHeight();
  return {width, height};
}

// `detail` fills the lines, each with its text and character stops; measuring gives only
// the size. Nothing when a line needs truncating and the glyphs are too bare for it.
template <typename Glyphs>
std::optional<TextBlock> layoutGlyphs(std::string_view text, const Glyphs& glyphs, const Font& baseFont, Size size,
                                      int numberOfLines, LineBreakMode mode, double lineSpacing, bool truncateLast,
                                      bool detail) {
  TextBlock block;
  if (text.empty()) return block;
  std::vector<Range> ranges;
  if (numberOfLines == 1) {
    std::size_t end = paragraphEnd(glyphs, 0);
    while (end > 0 && isTrailing(glyphs.kind(end - 1))) --end;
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
      if constexpr (!Glyphs::kDetailed) {
        return std::nullopt;
      } else {
        LineBreakMode how = truncates(mode) ? mode : LineBreakMode::TruncateTail;
        // The rest of the paragraph competes for the last line, as the phone shows it.
        line = truncate(text, glyphs.glyphs, r.begin, cut ? paragraphEnd(glyphs, r.begin) : r.end, size.width, how,
                        baseFont);
      }
    } else if constexpr (Glyphs::kDetailed) {
      if (detail) {
        line = makeLine(text, glyphs.glyphs, r.begin, r.end, baseFont);
      } else {
        line.width = width;
        line.height = height;
      }
    } else {
      line.width = width;
      line.height = height;
    }
    line.top = top;
    top += line.height + lineSpacing;
    block.size.width = std::max(block.size.width, line.width);
    if (detail) block.lines.push_back(std::move(line));
  }
  if (size.width > 0) block.size.width = std::min(block.size.width, size.width);
  if (count > 0) block.size.height = top - lineSpacing;
  return block;
}

std::vector<Glyph> plainGlyphs(std::string_view text, const Font& font) {
  static const std::vector<Font> none;
  return decode(text, font, none);
}

TextBlock plainLayout(std::string_view text, const Font& font, Size size, int numberOfLines, LineBreakMode mode,
                      double lineSpacing, bool truncateLast, bool detail) {
  const auto glyphs = plainGlyphs(text, font);
  return *layoutGlyphs(text, GlyphRecords{glyphs}, font, size, numberOfLines, mode, lineSpacing, truncateLast, detail);
}

// The size of text in one font: from the kinds of its characters alone, unless a line
// needs truncating.
Size plainSize(std::string_view text, const Font& font, Size size, int numberOfLines, LineBreakMode mode,
               double lineSpacing, bool truncateLast) {
  if (auto block = layoutGlyphs(text, plainKinds(text, font), font, size, numberOfLines, mode, lineSpacing,
                                truncateLast, false))
    return block->size;
  return plainLayout(text, font, size, numberOfLines, mode, lineSpacing, truncateLast, false).size;
}

// One font per UTF-16 unit: each run's, or the base font where a run sets none.
std::vector<Font> runFonts(const AttributedString& text, const Font& baseFont) {
  std::vector<Font> fonts;
  for (const auto& run : text.runs())
    for (std::size_t k = 0; k < run.length; ++k) fonts.push_back(run.attributes.font.value_or(baseFont));
  return fonts;
}

// Text whose runs set their fonts.
TextBlock attributedLayout(const AttributedString& text, const Font& baseFont, Size size, int numberOfLines,
                           LineBreakMode mode, bool truncateLast, bool detail) {
  const auto fonts = runFonts(text, baseFont);
  const auto glyphs = decode(text.string(), baseFont, fonts);
  return *layoutGlyphs(text.string(), GlyphRecords{glyphs}, baseFont, size, numberOfLines, mode, text.lineSpacing(),
                       truncateLast, detail);
}

}  // namespace

TextBlock TextMeasure::layout(std::string_view text, const Font& font, Size size, int numberOfLines, LineBreakMode mode,
                              double lineSpacing) {
  return plainLayout(text, font, size, numberOfLines, mode, lineSpacing, false, true);
}

TextBlock TextMeasure::layout(const AttributedString& text, const Font& baseFont, Size size, int numberOfLines,
                              LineBreakMode mode) {
  return attributedLayout(text, baseFont, size, numberOfLines, mode, false, true);
}

Size TextMeasure::measure(std::string_view text, const Font& font, Size size, int numberOfLines, LineBreakMode mode,
                          double lineSpacing) {
  return plainSize(text, font, size, numberOfLines, mode, lineSpacing, false);
}

Size TextMeasure::measure(const AttributedString& text, const Font& baseFont, Size size, int numberOfLines,
                          LineBreakMode mode) {
  return attributedLayout(text, baseFont, size, numberOfLines, mode, false, false).size;
}

Rect TextMeasure::boundingRect(std::string_view text, Size maxSize, unsigned options, const Font& font,
                               double lineSpacing) {
  bool lines = options & UsesLineFragmentOrigin;
  Size size = plainSize(text, font, lines ? maxSize : Size{0, 0}, lines ? 0 : 1, LineBreakMode::WordWrap, lineSpacing,
                        options & TruncatesLastVisibleLine);
  return {0, 0, size.width, size.height};
}

Rect TextMeasure::boundingRect(const AttributedString& text, Size maxSize, unsigned options, const Font& baseFont) {
  bool lines = options & UsesLineFragmentOrigin;
  Size size = attributedLayout(text, baseFont, lines ? maxSize : Size{0, 0}, lines ? 0 : 1, LineBreakMode::WordWrap,
                               options & TruncatesLastVisibleLine, false)
                  .size;
  return {0, 0, size.width, size.height};
}

double TextMeasure::width(std::string_view text, const Font& font) {
  const PlainKinds kinds = plainKinds(text, font);
  double total = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) total += kinds.advance(i);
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
