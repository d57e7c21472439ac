#pragma once
// The reading tables behind ChineseToPinyin, generated at build time from the Unicode
// Han database (see tools/pinyin-table). Internal to ChineseToPinyin.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace chinese_to_pinyin_table {

// A run of GB 2312 level-1 codes (zone * 100 + position) sharing one syllable;
// GB 2312 orders that level by pinyin, so the runs follow each other by code.
struct Level1Block {
  std::uint16_t first;
  std::uint16_t last;
  std::uint16_t syllable;  // index into `syllables`
};

inline constexpr int kLevel2FirstZone = 56;
inline constexpr int kLevel2LastZone = 87;
inline constexpr int kPositionsPerZone = 94;
inline constexpr std::size_t kLevel2Size = (kLevel2LastZone - kLevel2FirstZone + 1) * kPositionsPerZone;
inline constexpr char32_t kFirstLetterBegin = 0x4E00;
inline constexpr std::size_t kFirstLetterCount = 0x9FA5 - 0x4E00 + 1;

// Toneless upper-case syllables in alphabetical order, ü written as U.
extern const std::span<const std::string_view> syllables;
// Level-1 runs in code order.
extern const std::span<const Level1Block> level1Blocks;
// Level 2 one code at a time, from zone 56 position 1: 0 for no syllable, else the
// syllable's index plus one.
extern const std::span<const std::uint16_t, kLevel2Size> level2Syllables;
// The lower-case initial of each code point from U+4E00 to U+9FA5, '#' where the
// database gives it no reading.
extern const std::string_view firstLetters;

}  // namespace chinese_to_pinyin_table
