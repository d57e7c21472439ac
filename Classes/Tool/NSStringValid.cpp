#include "Tool/NSStringValid.h"

#include <unicode/unistr.h>

namespace NSStringValid {

bool isChinese(std::string_view text) {
  if (text.empty()) return false;
  auto units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // Bytes that are no UTF-8 read as U+FFFD, which fails the test.
  for (int32_t i = 0; i < units.length();) {
    UChar32 c = units.char32At(i);
    if (c < 0x4E00 || c > 0x9FA5) return false;
    i += U16_LENGTH(c);
  }
  return true;
}

}  // namespace NSStringValid
