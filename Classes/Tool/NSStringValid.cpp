/*
 * Decodes UTF-8 to UTF-16 with ICU and refuses the text at the first character outside a fixed
 * ideograph range; one test steps by code point, the other by UTF-16 unit and with a length limit.
 */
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

bool isChineseName(std::string_view name) {
  auto units = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
  if (units.length() < 2 || units.length() > 4) return false;
  for (int32_t i = 0; i < units.length(); ++i) {
    // Surrogates start at U+D800, above the range, so looking at single units is enough here.
    const char16_t unit = units.charAt(i);
    if (unit < 0x4E00 || unit > 0x9FFF) return false;
  }
  return true;
}

}  // namespace NSStringValid
