#include "ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

struct Glyph {
  char32_t codePoint;
  std::size_t begin;  // byte offsets in the text
  std::size_t end;
};

// Invalid bytes read as U+FFFD, one byte at a time.
std::vector<Glyph> decode(std::string_view text) {
  std::vector<Glyph> glyphs;
  std::size_t i = 0;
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
    glyphs.push_back({cp, i, i + length});
    i += length;
  }
  return glyphs;
}

bool isSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }
bool isWide(const Font& font, char32_t cp) { return font.advance(cp) >= font.pointSize; }

}  // namespace

double TextLayout::width(std::string_view text, const Font& font) {
  double total = 0;
  for (const auto& g : decode(text))
    if (g.codePoint != '\n' && g.codePoint != '\r') total += font.advance(g.codePoint);
  return total;
}

std::vector<std::string> TextLayout::lines(std::string_view text, const Font& font, double maxWidth,
                                           LineBreakMode mode) {
  std::vector<std::string> result;
  auto glyphs = decode(text);
  bool anywhere = mode == LineBreakMode::CharWrap;
  std::size_t start = 0;  // index into glyphs
  while (start <= glyphs.size()) {
    double lineWidth = 0;
    std::size_t i = start;
    std::size_t lastBreak = std::string::npos;  // a glyph index the line may end before
    bool hardBreak = false;
    for (; i < glyphs.size(); ++i) {
      char32_t cp = glyphs[i].codePoint;
      if (cp == '\n') {
        hardBreak = true;
        break;
      }
      double advance = cp == '\r' ? 0 : font.advance(cp);
      bool breakBefore = anywhere || isWide(font, cp) || (i > start && isWide(font, glyphs[i - 1].codePoint));
      if (maxWidth > 0 && lineWidth + advance > maxWidth + 1e-9 && i > start && !isSpace(cp)) {
        if (breakBefore) lastBreak = i;
        break;
      }
      if (isSpace(cp)) {
        lastBreak = i + 1;
      } else if (breakBefore) {
        lastBreak = i;
      }
      lineWidth += advance;
    }
    std::size_t end = i;
    std::size_t next = i;
    if (hardBreak) {
      next = i + 1;
    } else if (i < glyphs.size()) {
      // Over the width: go back to the last break opportunity when there is one.
      if (lastBreak != std::string::npos && lastBreak > start && lastBreak <= i) end = next = lastBreak;
    }
    std::size_t byteBegin = start < glyphs.size() ? glyphs[start].begin : text.size();
    std::size_t byteEnd = end < glyphs.size() ? glyphs[end].begin : text.size();
    std::string line(text.substr(byteBegin, byteEnd - byteBegin));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    result.push_back(std::move(line));
    if (!hardBreak && i >= glyphs.size()) break;
    // Spaces that caused a wrap do not start the next line.
    while (!hardBreak && next < glyphs.size() && glyphs[next].codePoint == ' ') ++next;
    start = next;
    if (hardBreak && start == glyphs.size()) {
      result.emplace_back();
      break;
    }
  }
  return result;
}

Size TextLayout::measure(std::string_view text, const Font& font, Size constraint, int numberOfLines,
                         LineBreakMode mode, double lineSpacing) {
  if (text.empty()) return {};
  auto all = numberOfLines == 1 ? std::vector<std::string>{} : lines(text, font, constraint.width, mode);
  if (numberOfLines == 1) {
    std::string_view first = text.substr(0, text.find('\n'));
    all.emplace_back(first);
  }
  std::size_t count = all.size();
  if (numberOfLines > 0) count = std::min<std::size_t>(count, numberOfLines);
  double lineHeight = font.lineHeight();
  if (constraint.height > 0) {
    auto fit = static_cast<std::size_t>(std::floor((constraint.height + lineSpacing) / (lineHeight + lineSpacing)));
    count = std::min(count, std::max<std::size_t>(fit, 1));
  }
  double width = 0;
  for (std::size_t k = 0; k < count; ++k) width = std::max(width, TextLayout::width(all[k], font));
  if (constraint.width > 0) width = std::min(width, constraint.width);
  double height = count * lineHeight + (count > 0 ? (count - 1) * lineSpacing : 0);
  return {width, height};
}

}  // namespace ui
