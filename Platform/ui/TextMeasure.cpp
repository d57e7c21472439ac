#include "ui/TextMeasure.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>

#include "ui/Label.h"

namespace ui {

namespace {

constexpr double kTolerance = 1e-9;
constexpr const char* kEllipsis = "\u2026";

// What wrapping needs to know of a character.
enum class Kind : std::uint8_t { LineEnd, Return, Space, Tab, WideSpace, Narrow, Other, Wide };
constexpr std::size_t kKinds = 8;

Kind classify(char32_t cp) {
  if (cp == '\n') return Kind::LineEnd;
  if (cp == '\r') return Kind::Return;
  if (cp == ' ') return Kind::Space;
  if (cp == '\t') return Kind::Tab;
  if (cp == 0x3000) return Kind::WideSpace;
  if (cp < 0x80) return Kind::Narrow;
  return Font::isWide(cp) ? Kind::Wide : Kind::Other;
}

// The kind of every character of the Basic Multilingual Plane, by blocks of 256, each block
// worked out the first time one of its characters is measured (a start measures a few
// blocks, not all 256): a block whose characters are all of one kind shares that kind's page.
class KindTable {
 public:
  using Page = std::array<Kind, 0x100>;

  KindTable() {
    for (std::size_t k = 0; k < kKinds; ++k) uniform_[k].fill(static_cast<Kind>(k));
  }

  Kind operator()(char32_t cp) const { return cp < 0x10000 ? page(cp >> 8)[cp & 0xFF] : classify(cp); }
  const Page& page(char32_t block) const {
    const Page* known = pages_[block].load(std::memory_order_acquire);
    return known ? *known : fill(block);
  }

 private:
  const Page& fill(char32_t block) const {
    Page page;
    for (char32_t low = 0; low < 0x100; ++low) page[low] = classify((block << 8) | low);
    const bool same = std::all_of(page.begin(), page.end(), [&](Kind kind) { return kind == page[0]; });
    std::lock_guard lock(mutex_);
    if (const Page* known = pages_[block].load(std::memory_order_relaxed)) return *known;
    const Page* made = same ? &uniform_[static_cast<std::size_t>(page[0])] : &mixed_.emplace_back(page);
    pages_[block].store(made, std::memory_order_release);
    return *made;
  }

  mutable std::array<std::atomic<const Page*>, 0x100> pages_{};
  std::array<Page, kKinds> uniform_{};
  mutable std::deque<Page> mixed_;  // pages stay where they are as more are added
  mutable std::mutex mutex_;
};

const KindTable& kindTable() {
  static const KindTable table;
  return table;
}

// What breaking asks of each kind, a bit each.
enum : std::uint8_t { kSpace = 1, kWide = 2, kTrailing = 4 };
constexpr std::uint8_t kTraits[kKinds] = {0, kTrailing, kSpace | kTrailing, kSpace, kSpace | kWide, 0, 0, kWide};

bool isSpace(Kind kind) { return kTraits[static_cast<std::size_t>(kind)] & kSpace; }
bool isWide(Kind kind) { return kTraits[static_cast<std::size_t>(kind)] & kWide; }
// Trimmed from a line's end.
bool isTrailing(Kind kind) { return kTraits[static_cast<std::size_t>(kind)] & kTrailing; }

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
  const KindTable& kindOf = kindTable();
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

// One character as breaking reads it: its kind, its advance and where the next one starts.
struct Step {
  Kind kind;
  double advance;
  std::size_t next;
};

// Decoded glyphs, each with its font, position and code point: what lines with text need.
// Positions are glyph indices.
struct GlyphRecords {
  const std::vector<Glyph>& glyphs;
  std::size_t end() const { return glyphs.size(); }
  Step at(std::size_t i) const { return {glyphs[i].kind, glyphs[i].advance, i + 1}; }
};

// Text in one font read straight from its bytes as it is broken into lines: all that a size
// needs. Positions are byte offsets; ASCII and the three-byte characters of Chinese text are
// decoded inline.
class PlainText {
 public:
  PlainText(std::string_view text, const Font& font)
      : bytes_(reinterpret_cast<const unsigned char*>(text.data())),
        size_(text.size()),
        kindOf_(kindTable()),
        ascii_(kindOf_.page(0)),
        lineHeight_(font.lineHeight()),
        advances_(advancesOf(metricsOf(font))) {}

  std::size_t end() const { return size_; }
  double lineHeight() const { return lineHeight_; }

  [[gnu::always_inline]] Step at(std::size_t i) const {
    const unsigned char byte = bytes_[i];
    if (byte < 0x80) return step(ascii_[byte], i + 1);
    if ((byte >> 4) == 0xE && i + 2 < size_ && (bytes_[i + 1] & 0xC0) == 0x80 && (bytes_[i + 2] & 0xC0) == 0x80)
      return step(kindOf_(((byte & 0x0Fu) << 12) | ((bytes_[i + 1] & 0x3Fu) << 6) | (bytes_[i + 2] & 0x3Fu)), i + 3);
    if ((byte >> 3) == 0x1E && i + 3 < size_ && (bytes_[i + 1] & 0xC0) == 0x80 && (bytes_[i + 2] & 0xC0) == 0x80 &&
        (bytes_[i + 3] & 0xC0) == 0x80) {
      // Beyond the Basic Multilingual Plane (emoji): wide or not, nothing else.
      const char32_t cp = ((byte & 0x07u) << 18) | ((bytes_[i + 1] & 0x3Fu) << 12) | ((bytes_[i + 2] & 0x3Fu) << 6) |
                          (bytes_[i + 3] & 0x3Fu);
      if (cp >= 0x10000) return step(Font::isWide(cp) ? Kind::Wide : Kind::Other, i + 4);
    }
    return decodedAt(i);
  }

 private:
  // Any other character, decoded in full.
  [[gnu::noinline]] Step decodedAt(std::size_t i) const {
    int length;
    const char32_t cp = decodeAt({reinterpret_cast<const char*>(bytes_), size_}, i, length);
    return step(kindOf_(cp), i + static_cast<std::size_t>(length));
  }
  Step step(Kind kind, std::size_t next) const { return {kind, advances_[static_cast<std::size_t>(kind)], next}; }

  const unsigned char* bytes_;
  std::size_t size_;
  const KindTable& kindOf_;
  const KindTable::Page& ascii_;
  double lineHeight_;
  std::array<double, kKinds> advances_;
};

// A line as breaking finds it: positions [begin, end) with the spaces and returns at its
// end trimmed, and the width of what is left.
struct Line {
  std::size_t begin;
  std::size_t end;
  double width;
};

// Breaks text into lines in one pass: after spaces and before and after wide characters
// (anywhere, with `anywhere`); where no break fits, a word wider than the line breaks where
// it must; a line end always breaks; spaces at a wrapped line's end take no width and do not
// start the next line. No wrapping when `maxWidth` is 0. Calls onLine(line, more) for each
// line in turn, `more` telling whether another follows, until it answers false.
template <typename Text, typename OnLine>
void breakLines(const Text& text, double maxWidth, bool anywhere, OnLine&& onLine) {
  const std::size_t textEnd = text.end();
  std::size_t start = 0;
  while (true) {
    double lineWidth = 0;
    Line line{start, start, 0};     // trimmed, up to the character read
    Line atBreak{start, start, 0};  // trimmed, up to the latest place it may break
    std::size_t breakNext = start;  // where the next line starts when it breaks there
    std::size_t i = start, next = start;
    bool hardBreak = false, afterWide = false;
    while (i < textEnd) {
      const Step step = text.at(i);
      if (step.kind == Kind::LineEnd) {
        hardBreak = true;
        next = step.next;
        break;
      }
      const bool wide = isWide(step.kind), space = isSpace(step.kind);
      const bool breakBefore = anywhere || wide || afterWide;
      if (!space && breakBefore) {
        atBreak = line;
        breakNext = i;
      }
      if (maxWidth > 0 && lineWidth + step.advance > maxWidth + kTolerance && i > start && !space) break;
      lineWidth += step.advance;
      if (!isTrailing(step.kind)) {
        line.end = step.next;
        line.width = lineWidth;
      }
      if (space) {
        atBreak = line;
        breakNext = step.next;
      }
      afterWide = wide;
      i = step.next;
    }
    if (!hardBreak) {
      next = i;
      if (i < textEnd && breakNext > start) {
        line = atBreak;
        next = breakNext;
      }
    }
    const bool more = hardBreak || i < textEnd;
    if (!onLine(line, more) || !more) return;
    if (!hardBreak) {
      while (next < textEnd) {
        const Step step = text.at(next);
        if (step.kind != Kind::Space) break;
        next = step.next;
      }
    }
    start = next;
    if (hardBreak && start == textEnd) {
      onLine(Line{start, start, 0}, false);
      return;
    }
  }
}

struct Range {
  std::size_t begin;  // glyph indices, trailing spaces trimmed
  std::size_t end;
};

std::size_t paragraphEnd(const std::vector<Glyph>& glyphs, std::size_t from) {
  while (from < glyphs.size() && glyphs[from].kind != Kind::LineEnd) ++from;
  return from;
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

// A single line is not wrapped: it runs to the first line end.
double wrappingWidth(Size size, int numberOfLines) { return numberOfLines == 1 ? 0 : size.width; }

// `detail` fills the lines, each with its text and character stops; measuring gives only
// the size.
TextBlock layoutGlyphs(std::string_view text, const std::vector<Glyph>& glyphs, const Font& baseFont, Size size,
                       int numberOfLines, LineBreakMode mode, double lineSpacing, bool truncateLast, bool detail) {
  TextBlock block;
  if (text.empty()) return block;
  std::vector<Range> ranges;
  bool more = false;
  breakLines(GlyphRecords{glyphs}, wrappingWidth(size, numberOfLines), mode == LineBreakMode::CharWrap,
             [&](const Line& line, bool follows) {
               ranges.push_back({line.begin, line.end});
               more = follows;
               return numberOfLines != 1;
             });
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
  bool cut = count < ranges.size() || (numberOfLines == 1 && more);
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
  return layoutGlyphs(text, glyphs, font, size, numberOfLines, mode, lineSpacing, truncateLast, detail);
}

// The size of text in one font, read and broken into lines in one pass that keeps only a
// count of lines and the widest of them: every line of such text is as high as the font's
// line. A last line that needs truncating is laid out from the glyphs.
Size plainSize(std::string_view text, const Font& font, Size size, int numberOfLines, LineBreakMode mode,
               double lineSpacing, bool truncateLast) {
  if (text.empty()) return {};
  const PlainText plain(text, font);
  const double lineHeight = plain.lineHeight();
  std::size_t count = 0;
  double total = 0, top = 0, widest = 0, lastWidth = 0;
  bool cut = false;
  breakLines(plain, wrappingWidth(size, numberOfLines), mode == LineBreakMode::CharWrap,
             [&](const Line& line, bool more) {
               if (size.height > 0) {
                 const double next = total + (count > 0 ? lineSpacing : 0) + lineHeight;
                 if (next > size.height + kTolerance && count > 0) {
                   cut = true;
                   return false;
                 }
                 total = next;
               }
               ++count;
               top += lineHeight + lineSpacing;
               widest = std::max(widest, line.width);
               lastWidth = line.width;
               cut = more;
               return numberOfLines <= 0 || count < static_cast<std::size_t>(numberOfLines);
             });
  if (size.width > 0 && (truncates(mode) || truncateLast) && (cut || lastWidth > size.width + kTolerance))
    return plainLayout(text, font, size, numberOfLines, mode, lineSpacing, truncateLast, false).size;
  Size measured{widest, top - lineSpacing};
  if (size.width > 0) measured.width = std::min(measured.width, size.width);
  return measured;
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
  return layoutGlyphs(text.string(), glyphs, baseFont, size, numberOfLines, mode, text.lineSpacing(), truncateLast,
                      detail);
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
  const PlainText plain(text, font);
  double total = 0;
  for (std::size_t i = 0; i < plain.end();) {
    const Step step = plain.at(i);
    total += step.advance;
    i = step.next;
  }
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
