#include "ui/ShownText.h"

#include "base/Text.h"

namespace ui {

std::string shownText(std::string text, std::size_t maxLength) {
  // A UTF-16 unit takes at least one byte: a text this short needs no counting.
  if (text.size() <= maxLength) return text;
  if (base::text::utf16Length(text) <= maxLength) return text;
  return base::text::truncatedToUtf16Length(text, maxLength - 1) + "…";
}

}  // namespace ui
