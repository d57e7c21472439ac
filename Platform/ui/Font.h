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

  bool operator==(const Font&) const = default;
};

}  // namespace ui
