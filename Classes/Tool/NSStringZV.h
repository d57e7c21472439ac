#pragma once
// The blank test of form fields, the emoji test, and text as a QR code.

#include <memory>
#include <string_view>

namespace ui {
class Image;
}

namespace NSStringZV {

// Whether the text is blank (base::text::isBlank): nothing in it that shows.
bool empty(std::string_view text);
// Whether a composed character of the text is an emoji: a code point from U+1D000 to
// U+1F77F, a keycap (a character and U+20E3), or one of the symbols of the older emoji
// blocks (arrows, dingbats, ©, ®, ...).
bool stringContainsEmoji(std::string_view text);
// The text's UTF-8 bytes as a QR code (error correction M), one pixel a module; an empty
// picture when no code can be made.
std::shared_ptr<const ui::Image> createQRCode(std::string_view text);

}  // namespace NSStringZV
