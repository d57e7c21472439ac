#pragma once
// A font by family and size: the system font, its bold face, or a named family such as
// "Helvetica-Bold". Nothing is rasterised; the metrics below are what layout measures with.

#include <string>

namespace ui {

struct Font {
  std::string name = kSystemName;
  double pointSize = 17;

  static constexpr const char* kSystemName = ".SystemFont";
  static constexpr const char* kBoldSystemName = ".SystemFont-Bold";

  static Font systemFont(double size) { return {kSystemName, size}; }
  static Font boldSystemFont(double size) { return {kBoldSystemName, size}; }
  // A named family; an empty name is the system font.
  static Font named(const std::string& name, double size);

  Font withSize(double size) const { return {name, size}; }
  bool isSystem() const { return name == kSystemName || name == kBoldSystemName; }
  bool isBold() const;

  // Height of one line of text.
  double lineHeight() const { return pointSize * 1.2; }
  // Advance of one Unicode code point: half the size for ASCII, the full size for the wide
  // characters of East Asian scripts and emoji, 0.6 of it for everything else; bold adds 5%.
  double advance(char32_t codePoint) const;
  // The advance of a code point in ems, before bold: 0.5, 1 or 0.6 as above.
  static double emAdvance(char32_t cp) { return cp < 0x80 ? 0.5 : isWide(cp) ? 1.0 : 0.6; }
  // East Asian wide characters and emoji.
  static bool isWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFD);
  }

  bool operator==(const Font&) const = default;
};

}  // namespace ui
