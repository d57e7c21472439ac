/*
 * Answers small questions about a text and turns it into a QR picture. The emoji test cuts the
 * text into composed characters and stops at the first one that isEmojiSequence() accepts; the
 * blank test and the QR code are handed on to other modules.
 */
#include "Tool/NSStringZV.h"

#include <unicode/unistr.h>

#include "base/Text.h"
#include "media/QRCodeEncoder.h"
#include "ui/Image.h"

namespace NSStringZV {

namespace {

bool isEmojiSequence(const icu::UnicodeString& units) {
  char16_t h = units.charAt(0);
  if (h >= 0xD800 && h <= 0xDBFF) {
    if (units.length() < 2) return false;
    // Joins a surrogate pair into its code point: D83D DE00 gives 0x3D * 0x400 + 0x200 + 0x10000 =
    // U+1F600, which lies in the range below.
    char32_t code = ((h - 0xD800) * 0x400) + (units.charAt(1) - 0xDC00) + 0x10000;
    return code >= 0x1D000 && code <= 0x1F77F;
  }
  if (units.length() >= 2) return units.charAt(1) == 0x20E3;
  return (h >= 0x2100 && h <= 0x27FF) || (h >= 0x2934 && h <= 0x2935) || (h >= 0x2B05 && h <= 0x2B07) ||
         (h >= 0x3297 && h <= 0x3299) || h == 0x00A9 || h == 0x00AE || h == 0x303D || h == 0x3030 || h == 0x2B55 ||
         h == 0x2B1C || h == 0x2B1B || h == 0x2B50;
}

}  // namespace

bool empty(std::string_view text) { return base::text::isBlank(text); }

bool stringContainsEmoji(std::string_view text) {
  const std::size_t length = base::text::utf16Length(text);
  for (std::size_t index = 0; index < length;) {
    auto range = base::text::rangeOfComposedCharacterSequenceAtIndex(text, index);
    // A range of length 0 would leave index where it is and the loop would never end.
    if (range.length == 0) break;
    auto sequence = base::text::utf16Substr(text, range.location, range.length);
    if (isEmojiSequence(icu::UnicodeString::fromUTF8(sequence))) return true;
    index = range.end();
  }
  return false;
}

std::shared_ptr<const ui::Image> createQRCode(std::string_view text) {
  auto code = media::QRCodeEncoder::encode(text, 1, media::QRCodeEncoder::Level::M);
  if (!code.isValid()) return ui::Image::empty();
  return code.toImage();
}

}  // namespace NSStringZV
