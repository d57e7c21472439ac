#include "ui/Font.h"

namespace ui {

namespace {
bool isWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFD);
}
}  // namespace

Font Font::named(const std::string& name, double size) { return {name.empty() ? kSystemName : name, size}; }

bool Font::isBold() const {
  return name == kBoldSystemName || name.find("Bold") != std::string::npos || name.find("Heavy") != std::string::npos;
}

double Font::advance(char32_t cp) const {
  double factor = cp < 0x80 ? 0.5 : isWide(cp) ? 1.0 : 0.6;
  if (isBold()) factor *= 1.05;
  return pointSize * factor;
}

}  // namespace ui
