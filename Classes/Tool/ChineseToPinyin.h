#pragma once
// Toneless upper-case pinyin of Chinese text, and the letter section a text sorts
// under, for the alphabetical people lists. Pure functions, callable from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ChineseToPinyin {
 public:
  // The text with every GB 2312 character replaced by its syllable ("张三" -> "ZHANGSAN")
  // and ASCII kept in place, its bytes 0x60-0x7F lowered by 0x20 ("a_b{c}" -> "A_B[C]").
  // Characters with no syllable, and characters outside GB 2312, add nothing.
  // Nothing for an empty text.
  static std::optional<std::string> pinyinFromChineseString(std::string_view text);
  // The first character of pinyinFromChineseString(text), reading the text only as far as
  // that character: '\0' when the pinyin is empty.
  static char pinyinInitial(std::string_view text);

  // 'A'-'Z' from the text's first UTF-16 unit (a Latin letter, or the initial of a
  // character from U+4E00 to U+9FA5), otherwise '#'.
  static char sortSectionTitle(std::string_view text);
};

// The syllable of a GB 2312 zone-position code (zone * 100 + position, 张 is 5337), or
// the empty text when the code has none.
std::string_view pinyinSyllableForCode(std::uint32_t code);
