/*
 * Tells a bold face by its name alone and widens its advances: "A" at 20 points advances 10, in
 * bold 10.5.
 */
#include "ui/Font.h"

namespace ui {

Font Font::named(const std::string& name, double size) { return {name.empty() ? kSystemName : name, size}; }

bool Font::isBold() const {
  return name == kBoldSystemName || name.find("Bold") != std::string::npos || name.find("Heavy") != std::string::npos;
}

double Font::advance(char32_t cp) const {
  double factor = emAdvance(cp);
  if (isBold()) factor *= 1.05;
  return pointSize * factor;
}

}  // namespace ui
