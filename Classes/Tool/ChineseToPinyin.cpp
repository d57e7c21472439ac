#include "Tool/ChineseToPinyin.h"

#include <algorithm>
#include <vector>

#include "Tool/ChineseToPinyinTable.h"
#include "base/Text.h"

namespace table = chinese_to_pinyin_table;

namespace {

constexpr std::uint32_t kLevel1First = 1601;
constexpr std::uint32_t kLevel1Last = 5589;
constexpr std::uint32_t kLevel2First = 5601;
constexpr std::uint32_t kLevel2Last = 8794;

// The syllable of a GB 2312 zone-position code as its place in `table::syllables` plus one;
// 0 for a code without one.
std::size_t syllableNumber(std::uint32_t code) {
  std::uint32_t position = code % 100;
  if (position < 1 || position > static_cast<std::uint32_t>(table::kPositionsPerZone)) return 0;
  if (code >= kLevel2First && code <= kLevel2Last) {
    std::size_t index = (code / 100 - table::kLevel2FirstZone) * table::kPositionsPerZone + position - 1;
    return table::level2Syllables[index];
  }
  if (code >= kLevel1First && code <= kLevel1Last) {
    auto block = std::upper_bound(table::level1Blocks.begin(), table::level1Blocks.end(), code,
                                  [](std::uint32_t c, const table::Level1Block& b) { return c < b.first; });
    if (block != table::level1Blocks.begin() && code <= (--block)->last) return block->syllable + std::size_t{1};
  }
  return 0;
}

// The well-formed UTF-8 character at byte `i`, which `i` then passes; an ill-formed byte
// gives nothing and is passed alone, so no character after it is lost.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return static_cast<char32_t>(text[i++]);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  bool formed = length > 0 && i + length <= text.size() && byte(i + 1) >= low && byte(i + 1) <= high;
  char32_t cp = lead & (0x7F >> length);
  for (std::size_t k = 1; formed && k < length; ++k) {
    formed = (byte(i + k) & 0xC0) == 0x80;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (!formed) {
    ++i;
    return std::nullopt;
  }
  i += length;
  return cp;
}

// The syllable of each character of the Basic Multilingual Plane: 0 for none, else the
// syllable's index plus one. Made once, from one GB 18030 decoding of every code that has
// a syllable, each code on a line of its own.
const std::vector<std::uint16_t>& syllableByCodePoint() {
  static const std::vector<std::uint16_t> byCodePoint = [] {
    std::vector<std::uint16_t> indices;
    std::string bytes;
    for (int zone = 16; zone <= table::kLevel2LastZone; ++zone) {
      for (int position = 1; position <= table::kPositionsPerZone; ++position) {
        const std::size_t syllable = syllableNumber(static_cast<std::uint32_t>(zone * 100 + position));
        if (syllable == 0) continue;
        indices.push_back(static_cast<std::uint16_t>(syllable));
        bytes += {static_cast<char>(zone + 160), static_cast<char>(position + 160), '\n'};
      }
    }
    std::vector<std::uint16_t> made(0x10000, 0);
    const std::string characters = base::text::fromGB18030(bytes);
    std::size_t line = 0;
    for (std::size_t begin = 0; begin < characters.size() && line < indices.size(); ++line) {
      const std::size_t end = std::min(characters.find('\n', begin), characters.size());
      const std::string_view character = std::string_view(characters).substr(begin, end - begin);
      std::size_t at = 0;
      const std::optional<char32_t> cp = nextCodePoint(character, at);
      if (cp && at == character.size() && *cp < made.size()) made[*cp] = indices[line];
      begin = end + 1;
    }
    return made;
  }();
  return byCodePoint;
}

// Calls `take` with the pinyin of each character in turn (the empty text for one that has
// none) until it answers false.
template <typename Take>
void eachPinyin(std::string_view text, Take&& take) {
  const std::vector<std::uint16_t>& syllables = syllableByCodePoint();
  std::size_t i = 0;
  while (i < text.size()) {
    const std::optional<char32_t> cp = nextCodePoint(text, i);
    std::string_view pinyin;
    char ascii = 0;
    if (cp && *cp < 0x80) {
      // Upper-cased as GB 18030 bytes are here: 0x60-0x7F lowered by 0x20.
      ascii = static_cast<char>(*cp >= 0x60 ? *cp - 0x20 : *cp);
      pinyin = {&ascii, 1};
    } else if (cp && *cp < syllables.size() && syllables[*cp] != 0) {
      pinyin = table::syllables[syllables[*cp] - 1u];
    }
    if (!take(pinyin)) return;
  }
}

// Decodes the first UTF-16 unit of a UTF-8 text (a lead surrogate for a character
// beyond the BMP, U+FFFD for a bad byte).
char16_t firstUtf16Unit(std::string_view text) {
  unsigned char b0 = static_cast<unsigned char>(text[0]);
  auto continuation = [&](std::size_t i) {
    return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
  };
  auto bits = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i]) & 0x3F); };
  char32_t cp = 0xFFFD;
  if (b0 < 0x80) {
    cp = b0;
  } else if (b0 >= 0xC2 && b0 < 0xE0 && continuation(1)) {
    cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | bits(1);
  } else if (b0 >= 0xE0 && b0 < 0xF0 && continuation(1) && continuation(2)) {
    cp = (static_cast<char32_t>(b0 & 0x0F) << 12) | (bits(1) << 6) | bits(2);
  } else if (b0 >= 0xF0 && b0 < 0xF5 && continuation(1) && continuation(2) && continuation(3)) {
    cp = (static_cast<char32_t>(b0 & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
  }
  if (cp > 0xFFFF) return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
  return static_cast<char16_t>(cp);
}

}  // namespace

std::string_view pinyinSyllableForCode(std::uint32_t code) {
  const std::size_t syllable = syllableNumber(code);
  return syllable == 0 ? std::string_view() : table::syllables[syllable - 1];
}

std::optional<std::string> ChineseToPinyin::pinyinFromChineseString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string pinyin;
  eachPinyin(text, [&](std::string_view each) {
    pinyin += each;
    return true;
  });
  return pinyin;
}

char ChineseToPinyin::pinyinInitial(std::string_view text) {
  char initial = 0;
  eachPinyin(text, [&](std::string_view each) {
    if (each.empty()) return true;
    initial = each.front();
    return false;
  });
  return initial;
}

char ChineseToPinyin::sortSectionTitle(std::string_view text) {
  if (text.empty()) return '#';
  char16_t c = firstUtf16Unit(text);
  if (c >= u'A' && c <= u'Z') return static_cast<char>(c);
  if (c >= u'a' && c <= u'z') return static_cast<char>(c - u'a' + 'A');
  if (c >= table::kFirstLetterBegin && c < table::kFirstLetterBegin + table::kFirstLetterCount) {
    char letter = table::firstLetters[c - table::kFirstLetterBegin];
    return letter == '#' ? '#' : static_cast<char>(letter - 'a' + 'A');
  }
  return '#';
}
