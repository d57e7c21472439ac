/*
 * Checks the conversion of UTF-8 text to upper-case pinyin from four sides: the whole text, its
 * initial, its section title and the syllable of one GB 2312 code. Tables of chosen texts fix the
 * edge cases, while sweeps over the code zones and the Basic Multilingual Plane hold the results
 * against each other. A code is zone * 100 + position, and each half plus 160 is one byte of the
 * character, which is how the sweeps get from numbers to text. Title and initial part ways where a
 * text starts with a character that has no pinyin, so each has its own table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "Tool/ChineseToPinyin.h"
#include "base/Text.h"
#include "support/Sandbox.h"

namespace {

struct ChineseToPinyinTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// The character of a GB 2312 zone-position code, as UTF-8.
std::string characterOfCode(int code) {
  // Code 1601 gives 16 + 160 = 0xB0 and 1 + 160 = 0xA1, the two bytes of 啊. GB 18030 keeps the GB
  // 2312 pairs, so its decoder reads them. The casts are needed because braces refuse to narrow an
  // int to a char.
  std::string bytes{static_cast<char>(code / 100 + 160), static_cast<char>(code % 100 + 160)};
  return base::text::fromGB18030(bytes);
}

// The expected text is a plain string, so a case here stands for a conversion that gave a result;
// "no result" is compared with nullopt on its own.
struct PinyinCase {
  const char* text;
  const char* pinyin;
};

TEST_F(ChineseToPinyinTest, ConvertsChineseAndKeepsAsciiInPlace) {
  // ASCII from 0x60 up drops by 0x20, letter or not: '{' 0x7B becomes '[' 0x5B and '`' 0x60
  // becomes '@' 0x40, while '_' 0x5F lies below the limit and stays.
  const PinyinCase cases[] = {
      {"张三", "ZHANGSAN"},
      {"王小明", "WANGXIAOMING"},
      {"吕布", "LUBU"},
      {"医生", "YISHENG"},
      {"Li 雷", "LI LEI"},
      {"a_b{c}", "A_B[C]"},
      {"`|~", "@\\^"},
      {"2号", "2HAO"},
      {"ABC xyz", "ABC XYZ"},
      {"啊", "A"},      // first of level 1
      {"座", "ZUO"},    // last of level 1
      {"长", "CHANG"},  // several readings: the one its place in level 1 gives
      {"佛", "FO"},
      {"女", "NU"},
      {"略", "LUE"},
      {"亍兀丐廿卅丕", "CHUWUGAINIANSAPI"},  // level 2
      {"鼾齄", "HANZHA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChineseToPinyin::pinyinFromChineseString(c.text), std::optional<std::string>(c.pinyin)) << c.text;
  }
}

// Callers can tell the two apart: nullopt means there was no text, an empty string means there was
// text but nothing in it had a pinyin.
TEST_F(ChineseToPinyinTest, EmptyInputGivesNothingButSymbolsGiveTheEmptyText) {
  EXPECT_EQ(ChineseToPinyin::pinyinFromChineseString(""), std::nullopt);
  EXPECT_EQ(ChineseToPinyin::pinyinFromChineseString("，。《》"), std::optional<std::string>(""));
}

TEST_F(ChineseToPinyinTest, CharactersOutsideGb2312AddNothingNotStrayBytes) {
  // In a four-byte GB 18030 sequence the second and fourth bytes are 0x30 to 0x39, the ASCII
  // digits, so a byte-wise reading would leak them. "\xff" and "a" are separate literals because a
  // hex escape swallows each hex digit that follows it.
  const PinyinCase cases[] = {
      {"張三", "SAN"},      // two bytes in GB 18030, not GB 2312
      {"😀张", "ZHANG"},    // four bytes: its digits must not show up
      {"€1", "1"},
      {"\xff" "a", "A"},    // not UTF-8 at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChineseToPinyin::pinyinFromChineseString(c.text), std::optional<std::string>(c.pinyin)) << c.text;
  }
}

TEST_F(ChineseToPinyinTest, SyllableForCode) {
  // Codes come in pairs around a change of syllable, such as 1602 A and 1603 AI, so a range that
  // is off by one shows up.
  const struct {
    std::uint32_t code;
    const char* syllable;
  } cases[] = {
      {1601, "A"},    {1602, "A"},    {1603, "AI"},  {1615, "AI"},  {1616, "AN"},   {1624, "AN"},
      {1625, "ANG"},  {1627, "ANG"},  {1628, "AO"},  {1636, "AO"},  {1637, "BA"},   {1654, "BA"},
      {5337, "ZHANG"}, {5576, "ZUI"}, {5579, "ZUI"}, {5580, "ZUN"}, {5581, "ZUN"},  {5582, "ZUO"},
      {5589, "ZUO"},  {5601, "CHU"},  {5603, "WU"},  {5604, "GAI"}, {5605, "NIAN"}, {5606, "SA"},
      {5607, "PI"},   {8793, "HAN"},  {8794, "ZHA"},
      // symbol zones, the gaps of every zone, the end of level 1, zones past level 2
      {0, ""},        {101, ""},      {1594, ""},    {1600, ""},    {1695, ""},     {1700, ""},
      {5590, ""},     {5594, ""},     {5600, ""},    {5695, ""},    {8795, ""},     {8801, ""},
      {9494, ""},     {123456, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pinyinSyllableForCode(c.code), c.syllable) << c.code;
}

TEST_F(ChineseToPinyinTest, Level1FollowsPinyinOrderWithoutGaps) {
  std::string previous;
  int count = 0;
  for (int zone = 16; zone <= 55; ++zone) {
    for (int position = 1; position <= (zone == 55 ? 89 : 94); ++position) {
      std::string syllable(pinyinSyllableForCode(static_cast<std::uint32_t>(zone * 100 + position)));
      ASSERT_FALSE(syllable.empty()) << zone * 100 + position;
      ASSERT_EQ(syllable.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << syllable;
      // GB 2312 sorts this level by pinyin (lü between lu and luan, so written with U it still sorts)
      EXPECT_LE(previous, syllable) << zone * 100 + position;
      // The empty start value sorts before each syllable, and equal neighbours pass because many
      // characters share one.
      previous = syllable;
      ++count;
    }
  }
  // Zones 16 to 54 are 39 full zones, 39 * 94 = 3666, and zone 55 adds 89.
  EXPECT_EQ(count, 3755);
}

TEST_F(ChineseToPinyinTest, SectionTitle) {
  // The first character alone decides: a leading space gives '#' even with 张 behind it. 張 gets its
  // letter here although the pinyin conversion drops it.
  const struct {
    const char* text;
    char title;
  } cases[] = {
      {"张三", 'Z'}, {"abc", 'A'}, {"Abc", 'A'}, {"zoe", 'Z'}, {"一", 'Y'}, {"丁", 'D'}, {"中", 'Z'},
      {"王", 'W'},   {"李", 'L'},  {"陈", 'C'},   {"黄", 'H'},  {"張", 'Z'},  // outside GB 2312, still in the block
      {"9", '#'},    {" 张", '#'}, {"", '#'},     {"_a", '#'},  {"龦", '#'},  // U+9FA6, past the block
      {"😀", '#'},   {"，", '#'},
  };
  for (const auto& c : cases) EXPECT_EQ(ChineseToPinyin::sortSectionTitle(c.text), c.title) << c.text;
}

TEST_F(ChineseToPinyinTest, SectionTitleAgreesWithPinyinForEveryGb2312Character) {
  for (int zone = 16; zone <= 87; ++zone) {
    for (int position = 1; position <= 94; ++position) {
      int code = zone * 100 + position;
      std::string_view syllable = pinyinSyllableForCode(static_cast<std::uint32_t>(code));
      // Codes without a character, such as 5590 to 5594, have no syllable, and front() on an empty
      // view is undefined.
      if (syllable.empty()) continue;
      std::string character = characterOfCode(code);
      EXPECT_EQ(ChineseToPinyin::sortSectionTitle(character), syllable.front()) << code << " " << character;
      EXPECT_EQ(ChineseToPinyin::pinyinFromChineseString(character), std::optional<std::string>(syllable)) << code;
    }
  }
}

TEST_F(ChineseToPinyinTest, BytesThatAreNotUtf8TakeNoCharacterAfterThemWithThem) {
  // A decoder that trusts the lead byte would swallow what follows: \xE4 announces three bytes, so
  // after \xE4\xB8 it would eat the first byte of 张.
  const PinyinCase cases[] = {
      {"\xE4\xB8" "张", "ZHANG"},       // a character cut short
      {"\xC0\x8A" "a", "A"},            // an over-long line end
      {"\xE0\x80\x8A" "b", "B"},
      {"\xED\xA0\x80" "c", "C"},        // a surrogate
      {"\xF4\x90\x80\x80" "d", "D"},    // past U+10FFFF
      {"\x80\xBF" "李", "LI"},          // stray continuation bytes
      {"张\xE5\xBC", "ZHANG"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChineseToPinyin::pinyinFromChineseString(c.text), std::optional<std::string>(c.pinyin)) << c.text;
  }
}

// Every character of the Basic Multilingual Plane converts as its GB 18030 bytes say: its
// GB 2312 syllable, itself for ASCII, nothing otherwise.
TEST_F(ChineseToPinyinTest, EveryCharacterConvertsAsItsGb18030BytesSay) {
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    // Surrogates have no valid UTF-8 form, so they cannot be put to the converter as characters.
    if (cp >= 0xD800 && cp < 0xE000) continue;
    std::string character;
    if (cp < 0x80) {
      character = {static_cast<char>(cp)};
    } else if (cp < 0x800) {
      character = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
      // 张 is U+5F20: 0xE0 | 5 = 0xE5, then 0x80 | 0x3C = 0xBC and 0x80 | 0x20 = 0xA0.
      character = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (cp & 0x3F))};
    }
    const std::string bytes = base::text::toGB18030(character);
    std::string expected;
    if (bytes.size() == 1) {
      const auto b = static_cast<unsigned char>(bytes[0]);
      expected = {static_cast<char>(b >= 0x60 ? b - 0x20 : b)};
    } else if (bytes.size() == 2) {
      const auto lead = static_cast<unsigned char>(bytes[0]), trail = static_cast<unsigned char>(bytes[1]);
      // Both bytes must lie in 0xA1 to 0xFE, which makes zone and position 1 to 94. 张 is D5 C5, so
      // 53 * 100 + 37 = 5337, ZHANG. Other pairs and four-byte forms leave the expected text
      // empty.
      if (lead >= 0xA1 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE)
        expected = pinyinSyllableForCode(static_cast<std::uint32_t>((lead - 160) * 100 + (trail - 160)));
    }
    ASSERT_EQ(ChineseToPinyin::pinyinFromChineseString(character), std::optional<std::string>(expected))
        << "U+" << std::hex << static_cast<std::uint32_t>(cp);
  }
}

TEST_F(ChineseToPinyinTest, TheInitialIsTheFirstCharacterOfThePinyin) {
  const struct {
    const char* text;
    char initial;
  } cases[] = {
      {"张三", 'Z'}, {"abc", 'A'}, {"Li 雷", 'L'}, {"😀张", 'Z'},  // a character with no pinyin is passed over
      {"，。李", 'L'}, {"張三", 'S'}, {" 张", ' '}, {"2号", '2'}, {"{", '['}, {"", '\0'}, {"，。", '\0'},
      {"\xff" "王", 'W'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChineseToPinyin::pinyinInitial(c.text), c.initial) << c.text;
    // The initial must equal the front of the full conversion, with '\0' standing for both nullopt
    // and the empty text.
    const std::string whole = ChineseToPinyin::pinyinFromChineseString(c.text).value_or("");
    EXPECT_EQ(ChineseToPinyin::pinyinInitial(c.text), whole.empty() ? '\0' : whole.front()) << c.text;
  }
}

}  // namespace
