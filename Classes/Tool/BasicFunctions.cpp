#include "Tool/BasicFunctions.h"

#include <cstdint>

#include "Tool/ScreenMessage.h"
#include "base/Text.h"
#include "ui/AlertView.h"

namespace {

constexpr char32_t kSixPerEmSpace = 0x2006;

// The code point starting at `i` and the number of bytes it takes; a byte that starts no
// valid sequence reads as U+FFFD, one byte long, as the phone's decoder would replace it.
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) return {0xFFFD, 1};
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (next & 0x3F);
  }
  return {cp, length};
}

// What one character adds: ASCII half, U+2006 nothing; whether the characters neither one
// byte nor three long in UTF-8 count one is the caller's.
double lengthOf(char32_t cp, bool countEveryCharacter) {
  if (cp == kSixPerEmSpace) return 0;
  // One UTF-16 unit in UTF-8: one byte below U+0080, three from U+0800; a unit of
  // U+0080 to U+07FF takes two bytes and each half of a surrogate pair none.
  if (cp < 0x80) return 0.5;
  return countEveryCharacter || (cp >= 0x800 && cp < 0x10000) ? 1 : 0;
}

double lengthOf(std::string_view text, bool countEveryCharacter) {
  double length = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto [cp, bytes] = decode(text, i);
    i += bytes;
    length += lengthOf(cp, countEveryCharacter);
  }
  return length;
}

}  // namespace

std::shared_ptr<ui::AlertView> showKnownAlert(const std::string& title) {
  auto alert = ui::AlertView::create(title, "", {}, "我知道了");
  alert->show();
  return alert;
}

std::shared_ptr<ui::AlertView> showPromptAlert(const std::string& message) {
  return ScreenMessage::showMessage(message);
}

double chineseTextLength(std::string_view text) { return lengthOf(text, false); }

double textLimitLength(std::string_view text) { return lengthOf(text, true); }

std::string truncatedUnderTextLimit(std::string_view text, double limit) {
  // The characters that fit, counted as the limit counts them; the cut then moves back to
  // the start of the composed character it falls in, so no character is taken in part.
  double length = 0;
  std::size_t fits = 0;
  while (fits < text.size()) {
    const auto [cp, bytes] = decode(text, fits);
    if (length + lengthOf(cp, true) >= limit) break;
    length += lengthOf(cp, true);
    fits += bytes;
  }
  return base::text::truncatedToUtf16Length(text, base::text::utf16Length(text.substr(0, fits)));
}
