#include "ui/ShownText.h"

#include "base/Text.h"

namespace ui {

std::string shownText(std::string text) {
  // A UTF-16 unit takes at least one byte: a text this short needs no counting.
  if (text.size() <= kMaxShownTextLength) return text;
  if (base::text::utf16Length(text) <= kMaxShownTextLength) return text;
  return base::text::truncatedToUtf16Length(text, kMaxShownTextLength - 1) + "…";
}

}  // namespace ui
