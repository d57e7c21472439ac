#include "Tool/ChineseToPinyin.h"

#include <algorithm>

#include "Tool/ChineseToPinyinTable.h"
#include "base/Text.h"

namespace table = chinese_to_pinyin_table;

namespace {

constexpr std::uint32_t kLevel1First = 1601;
constexpr std::uint32_t kLevel1Last = 5589;
constexpr std::uint32_t kLevel2First = 5601;
constexpr std::uint32_t kLevel2Last = 8794;

// A byte that, with the one after it, can be a GB 2312 character.
constexpr bool isGb2312Byte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

// How many bytes the GB 18030 character starting at `i` takes, for a character
// outside GB 2312: four when its second byte is a digit, two otherwise, one for a
// byte that starts no character.
std::size_t gb18030CharacterLength(std::string_view bytes, std::size_t i) {
  unsigned char lead = static_cast<unsigned char>(bytes[i]);
  if (lead < 0x81 || lead > 0xFE || i + 1 >= bytes.size()) return 1;
  unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
  if (second >= 0x30 && second <= 0x39) return std::min<std::size_t>(4, bytes.size() - i);
  return 2;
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
  std::uint32_t position = code % 100;
  if (position < 1 || position > static_cast<std::uint32_t>(table::kPositionsPerZone)) return {};
  if (code >= kLevel2First && code <= kLevel2Last) {
    std::size_t index = (code / 100 - table::kLevel2FirstZone) * table::kPositionsPerZone + position - 1;
    std::uint16_t syllable = table::level2Syllables[index];
    return syllable == 0 ? std::string_view() : table::syllables[syllable - 1u];
  }
  if (code >= kLevel1First && code <= kLevel1Last) {
    auto block = std::upper_bound(table::level1Blocks.begin(), table::level1Blocks.end(), code,
                                  [](std::uint32_t c, const table::Level1Block& b) { return c < b.first; });
    if (block != table::level1Blocks.begin() && code <= (--block)->last) return table::syllables[block->syllable];
  }
  return {};
}

std::optional<std::string> ChineseToPinyin::pinyinFromChineseString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string bytes = base::text::toGB18030(text);
  std::string pinyin;
  std::size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      pinyin.push_back(static_cast<char>(b >= 0x60 ? b - 0x20 : b));
      ++i;
    } else if (isGb2312Byte(b) && i + 1 < bytes.size() && isGb2312Byte(static_cast<unsigned char>(bytes[i + 1]))) {
      unsigned char b2 = static_cast<unsigned char>(bytes[i + 1]);
      pinyin += pinyinSyllableForCode(static_cast<std::uint32_t>((b - 160) * 100 + (b2 - 160)));
      i += 2;
    } else {
      // Outside GB 2312 there is no syllable: the whole character is passed over, so
      // its trailing bytes never show up as stray ASCII.
      i += gb18030CharacterLength(bytes, i);
    }
  }
  return pinyin;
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
