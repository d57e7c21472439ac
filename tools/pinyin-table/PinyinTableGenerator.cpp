// Build-time tool: turns the Unicode Han database (Unihan_Readings and
// Unihan_OtherMappings, bzip2-compressed as Debian ships them) into the compact
// C++ tables behind ChineseToPinyin.
//
// usage: pinyin-table-generator READINGS.txt.bz2 OTHER_MAPPINGS.txt.bz2 OUTPUT.cpp

#include <bzlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Codes are written as zone * 100 + position, so level 1 runs from 1601 to 5589: 39 full zones of
// 94 and 89 more, 3755 codes.
constexpr int kLevel1FirstZone = 16;
constexpr int kLevel1LastZone = 55;
constexpr int kLevel1LastPosition = 89;  // zone 55 ends early
// Level 2 is 32 full zones, 5601 to 8794, which makes 3008 table entries, unassigned positions
// included.
constexpr int kLevel2FirstZone = 56;
constexpr int kLevel2LastZone = 87;
constexpr int kPositions = 94;
// Both ends count, so the letter table has 0x9FA5 - 0x4E00 + 1 = 20902 entries.
constexpr char32_t kFirstLetterBegin = 0x4E00;
constexpr char32_t kFirstLetterEnd = 0x9FA5;  // inclusive

// Appends the decompressed text to out. On failure out may already hold part of it, so the caller
// must not use it.
bool readBzip2(const std::string& path, std::string& out) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bool ok = true;
  std::array<char, 1 << 16> buffer{};
  // Several concatenated streams (as parallel compressors write) are read one after another.
  std::string unused;
  for (;;) {
    int error = BZ_OK;
    // Hands over the bytes that the previous stream's reader took from the file but did not use;
    // without them the next stream would lose its start.
    BZFILE* bz = BZ2_bzReadOpen(&error, file, 0, 0, unused.data(), static_cast<int>(unused.size()));
    if (error != BZ_OK) {
      ok = false;
      break;
    }
    while (error == BZ_OK) {
      int n = BZ2_bzRead(&error, bz, buffer.data(), static_cast<int>(buffer.size()));
      // The byte count means something only after these two results.
      if (error == BZ_OK || error == BZ_STREAM_END) out.append(buffer.data(), static_cast<std::size_t>(n));
    }
    if (error != BZ_STREAM_END) {
      ok = false;
      BZ2_bzReadClose(&error, bz);
      break;
    }
    void* rest = nullptr;
    int restSize = 0;
    BZ2_bzReadGetUnused(&error, bz, &rest, &restSize);
    // The leftover bytes lie in the reader's own buffer, so they are copied before the close frees
    // it.
    unused.assign(static_cast<const char*>(rest), static_cast<std::size_t>(restSize));
    BZ2_bzReadClose(&error, bz);
    if (unused.empty()) {
      // With nothing left over, the file may be at its end or just before another stream. Reading
      // one byte decides it, and that byte is passed on as the start of the next stream.
      int c = std::fgetc(file);
      if (c == EOF) break;
      unused.push_back(static_cast<char>(c));
    }
  }
  std::fclose(file);
  return ok;
}

// Calls fn(codePoint, field, value) for each data line "U+XXXX<TAB>field<TAB>value".
template <typename Fn>
void forEachEntry(std::string_view data, Fn&& fn) {
  while (!data.empty()) {
    std::size_t end = data.find('\n');
    std::string_view line = data.substr(0, end);
    // A last line without a newline is still taken whole, and then the data is emptied so that the
    // loop ends.
    data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    // Skips blank lines and the "#" comment lines.
    if (line.size() < 3 || line[0] != 'U' || line[1] != '+') continue;
    std::size_t tab1 = line.find('\t');
    std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) continue;
    // The digits between "U+" and the first tab are hexadecimal: "U+4E00" gives 0x4E00. Digits
    // that do not parse make stoul throw.
    char32_t cp = static_cast<char32_t>(std::stoul(std::string(line.substr(2, tab1 - 2)), nullptr, 16));
    std::string_view value = line.substr(tab2 + 1);
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    fn(cp, line.substr(tab1 + 1, tab2 - tab1 - 1), value);
  }
}

// A toneless syllable in upper case with ü kept apart as 'V', so that lü and lu
// stay different readings while the level-1 blocks are worked out. Empty when the
// reading holds a letter that pinyin does not use.
std::string toneless(std::string_view reading) {
  std::string out;
  std::size_t i = 0;
  while (i < reading.size()) {
    // Decodes UTF-8 by hand, up to three bytes a character. For "lǜ", 'l' gives 'L', and the bytes
    // C7 9C give (7 << 6) | 0x1C = 0x1DC, which is ǜ, so the result is "LV".
    unsigned char c = static_cast<unsigned char>(reading[i]);
    char32_t cp;
    int length;
    if (c < 0x80) {
      cp = c;
      length = 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < reading.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(reading[i + 1]) & 0x3Fu);
      length = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < reading.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(reading[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(reading[i + 2]) & 0x3Fu);
      length = 3;
    } else {
      // A cut-off or four-byte sequence rejects the whole reading, not just the one character.
      return {};
    }
    i += static_cast<std::size_t>(length);
    if (cp >= 'a' && cp <= 'z') {
      out.push_back(static_cast<char>(cp - 'a' + 'A'));
      continue;
    }
    if (cp >= 0x300 && cp <= 0x36F) continue;  // a combining tone mark
    switch (cp) {
      case U'ā': case U'á': case U'ǎ': case U'à': out.push_back('A'); break;
      case U'ē': case U'é': case U'ě': case U'è': case U'ê': case U'ế': case U'ề': out.push_back('E'); break;
      case U'ī': case U'í': case U'ǐ': case U'ì': out.push_back('I'); break;
      case U'ō': case U'ó': case U'ǒ': case U'ò': out.push_back('O'); break;
      case U'ū': case U'ú': case U'ǔ': case U'ù': out.push_back('U'); break;
      case U'ü': case U'ǖ': case U'ǘ': case U'ǚ': case U'ǜ': out.push_back('V'); break;
      case U'ń': case U'ň': case U'ǹ': out.push_back('N'); break;
      case U'ḿ': out.push_back('M'); break;
      default: return {};
    }
  }
  return out;
}

// The form that goes into the generated tables: LV becomes LU and LVE becomes LUE. It cannot be
// undone, so it is applied only after the level-1 runs are settled.
std::string shown(std::string syllable) {
  std::replace(syllable.begin(), syllable.end(), 'V', 'U');
  return syllable;
}

struct Readings {
  std::vector<std::string> mandarin;  // the preferred reading first
  std::vector<std::string> others;    // dictionary readings, in the order given
};

void addUnique(std::vector<std::string>& list, std::string syllable) {
  // Drops the empty result of a rejected reading, and repeats. Order of arrival is kept, because
  // preferred() takes the front of the list.
  if (!syllable.empty() && std::find(list.begin(), list.end(), syllable) == list.end()) {
    list.push_back(std::move(syllable));
  }
}

// Dictionary fields hold "location:reading[,reading]" entries separated by spaces.
void addDictionaryReadings(std::vector<std::string>& list, std::string_view value) {
  std::istringstream entries{std::string(value)};
  std::string entry;
  while (entries >> entry) {
    std::size_t colon = entry.find(':');
    // An entry without a colon is read as readings from its start. Readings that differ only in
    // tone merge: "1.1:zhōng,zhòng" adds ZHONG once.
    std::string_view rest = std::string_view(entry).substr(colon == std::string::npos ? 0 : colon + 1);
    while (!rest.empty()) {
      std::size_t comma = rest.find(',');
      addUnique(list, toneless(rest.substr(0, comma)));
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
  }
}

// The preferred reading of a character: its kMandarin value, else its first dictionary reading.
std::string preferred(const Readings& r) {
  if (!r.mandarin.empty()) return r.mandarin.front();
  if (!r.others.empty()) return r.others.front();
  return {};
}

// GB 2312 orders level 1 by pinyin (ü after u: lu, lü, luan, lüe), so each syllable
// covers one run of codes and the runs follow that order. A character with several
// readings takes the one that keeps the order, preferring its kMandarin readings,
// then fewer runs; a character none of whose readings fits takes a neighbour's run.
std::vector<std::string> assignLevel1(const std::vector<const Readings*>& chars) {
  // Sorting by the shown form first puts LV right after LU and LVE after LUAN; sorting by the
  // kept-apart form alone would move both behind LUO.
  std::set<std::pair<std::string, std::string>> ordered;  // (shown, kept apart) sorts as GB 2312 does
  for (const Readings* r : chars) {
    if (!r) continue;
    for (const auto& s : r->mandarin) ordered.emplace(shown(s), s);
    for (const auto& s : r->others) ordered.emplace(shown(s), s);
  }
  std::vector<std::string> syllables;
  std::map<std::string, std::size_t> index;
  for (const auto& [key, s] : ordered) {
    // The index is the syllable's rank in that order, so "later in the order" below is a plain
    // comparison of indexes.
    index[s] = syllables.size();
    syllables.push_back(s);
  }
  const std::size_t n = chars.size();
  const std::size_t k = syllables.size();
  // One misfit outweighs everything else together: 3755 characters at no more than 2 + 1 each come
  // to 11265. A dictionary-only reading costs more than starting a run, so a kMandarin reading is
  // worth one extra run.
  constexpr long kMisfit = 1'000'000;
  constexpr long kDictionaryOnly = 2;
  constexpr long kNewRun = 1;
  // cost[s] is the cheapest total for the characters so far when the last of them has syllable s;
  // next is the same with the current character added.
  std::vector<long> cost(k, 0), next(k);
  std::vector<long> readingCost(k);
  // For character i with syllable s: whether it continues the run of i - 1, and
  // otherwise the best syllable of i - 1 before s.
  std::vector<bool> continues(n * k, false);
  // Sixteen bits are enough as long as there are at most 65536 syllables.
  std::vector<std::uint16_t> before(n * k, 0);
  // Take readings A, then BA (dictionary: A), then A. After the second character, A costs 2 and BA
  // costs 1; after the third, A costs 2 and BA 1000001, since no run may go back. So all three get
  // A.
  for (std::size_t i = 0; i < n; ++i) {
    // A code without a character or readings costs the same under every syllable, so it simply
    // joins a neighbouring run.
    std::fill(readingCost.begin(), readingCost.end(), kMisfit);
    if (chars[i]) {
      for (const auto& s : chars[i]->others) readingCost[index[s]] = kDictionaryOnly;
      // Comes second so that a reading found in both lists costs nothing.
      for (const auto& s : chars[i]->mandarin) readingCost[index[s]] = 0;
    }
    // Half the maximum leaves room to add the costs below without overflow.
    long bestBefore = std::numeric_limits<long>::max() / 2;
    std::size_t bestBeforeSyllable = 0;
    for (std::size_t s = 0; s < k; ++s) {
      long stay = i == 0 ? 0 : cost[s];
      long fresh = i == 0 ? kNewRun : bestBefore + kNewRun;
      // On a tie the current run goes on. The first character has no predecessor, so its flag
      // stays false and the walk back does not consult it.
      continues[i * k + s] = i > 0 && stay <= fresh;
      before[i * k + s] = static_cast<std::uint16_t>(bestBeforeSyllable);
      next[s] = std::min(stay, fresh) + readingCost[s];
      // Updated after its use above, so bestBefore covers only syllables strictly before s. This
      // is what makes the runs move forward only.
      if (i > 0 && cost[s] < bestBefore) {
        bestBefore = cost[s];
        bestBeforeSyllable = s;
      }
    }
    std::swap(cost, next);
  }
  std::vector<std::string> result(n);
  // Starts at the cheapest final syllable and walks back, changing syllable only where a run
  // began.
  std::size_t s = static_cast<std::size_t>(std::min_element(cost.begin(), cost.end()) - cost.begin());
  for (std::size_t i = n; i-- > 0;) {
    result[i] = syllables[s];
    if (i > 0 && !continues[i * k + s]) s = before[i * k + s];
  }
  return result;
}

// Needs no escaping, as the syllables consist of the letters A to Z.
std::string cString(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: " << argv[0] << " READINGS.txt.bz2 OTHER_MAPPINGS.txt.bz2 OUTPUT.cpp\n";
    return 2;
  }
  std::string readingsText, mappingsText;
  if (!readBzip2(argv[1], readingsText) || !readBzip2(argv[2], mappingsText)) {
    std::cerr << "pinyin-table-generator: cannot read " << argv[1] << " or " << argv[2] << "\n";
    return 1;
  }

  std::unordered_map<char32_t, Readings> readings;
  forEachEntry(readingsText, [&](char32_t cp, std::string_view field, std::string_view value) {
    if (field == "kMandarin") {
      // The field may list several readings separated by spaces; the first becomes the preferred
      // one.
      std::istringstream words{std::string(value)};
      std::string word;
      while (words >> word) addUnique(readings[cp].mandarin, toneless(word));
    } else if (field == "kXHC1983" || field == "kHanyuPinyin" || field == "kTGHZ2013") {
      // The three dictionaries share one list, so their order in it is that of the lines in the
      // input file.
      addDictionaryReadings(readings[cp].others, value);
    }
  });
  std::map<int, char32_t> gbCodes;  // zone * 100 + position -> code point
  forEachEntry(mappingsText, [&](char32_t cp, std::string_view field, std::string_view value) {
    if (field == "kGB0") gbCodes[std::stoi(std::string(value))] = cp;
  });

  // Null for an unassigned code and for a character without an entry. The pointers lead into
  // readings, which must not change while they are in use.
  auto readingsOf = [&](int code) -> const Readings* {
    auto gb = gbCodes.find(code);
    if (gb == gbCodes.end()) return nullptr;
    auto r = readings.find(gb->second);
    return r == readings.end() ? nullptr : &r->second;
  };

  std::vector<int> level1Codes;
  for (int zone = kLevel1FirstZone; zone <= kLevel1LastZone; ++zone) {
    int last = zone == kLevel1LastZone ? kLevel1LastPosition : kPositions;
    for (int position = 1; position <= last; ++position) level1Codes.push_back(zone * 100 + position);
  }
  std::vector<const Readings*> level1Chars;
  // Keeps a null for each gap, so that codes, characters and resulting syllables share one index.
  for (int code : level1Codes) level1Chars.push_back(readingsOf(code));
  std::vector<std::string> level1 = assignLevel1(level1Chars);

  std::vector<std::string> level2;
  for (int zone = kLevel2FirstZone; zone <= kLevel2LastZone; ++zone) {
    for (int position = 1; position <= kPositions; ++position) {
      const Readings* r = readingsOf(zone * 100 + position);
      // An empty string holds the place of a code without a reading. These are already in shown
      // form, whereas level1 still keeps 'V' apart.
      level2.push_back(r ? shown(preferred(*r)) : std::string());
    }
  }

  // The syllable list, alphabetical, shared by both levels.
  std::set<std::string> syllableSet;
  for (const auto& s : level1) syllableSet.insert(shown(s));
  for (const auto& s : level2) if (!s.empty()) syllableSet.insert(s);
  std::vector<std::string> syllables(syllableSet.begin(), syllableSet.end());
  auto syllableIndex = [&](const std::string& s) {
    // Gives the right index only for a syllable in the list; both levels were put into it above,
    // in shown form.
    return std::lower_bound(syllables.begin(), syllables.end(), s) - syllables.begin();
  };

  // Both ends are inclusive codes, and the syllable is in the kept-apart form.
  struct Block {
    int first, last;
    std::string syllable;
  };
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < level1Codes.size(); ++i) {
    // Compares the kept-apart forms, so LU and LV make two blocks although both are written out as
    // LU. A run may cross a zone boundary, from 1694 to 1701.
    if (!blocks.empty() && blocks.back().syllable == level1[i]) {
      blocks.back().last = level1Codes[i];
    } else {
      blocks.push_back({level1Codes[i], level1Codes[i], level1[i]});
    }
  }

  // First letters follow the syllable tables for GB 2312 characters, so that a
  // section letter and the start of the pinyin never disagree.
  std::unordered_map<char32_t, char> tableLetters;
  for (std::size_t i = 0; i < level1Codes.size(); ++i) {
    auto gb = gbCodes.find(level1Codes[i]);
    if (gb != gbCodes.end()) tableLetters[gb->second] = level1[i][0];
  }
  for (std::size_t i = 0; i < level2.size(); ++i) {
    // Turns the index back into a code: 0 gives 5601, and 95 gives zone 56 + 1, position 1 + 1, so
    // 5702.
    int code = (kLevel2FirstZone + static_cast<int>(i) / kPositions) * 100 + static_cast<int>(i) % kPositions + 1;
    auto gb = gbCodes.find(code);
    if (gb != gbCodes.end() && !level2[i].empty()) tableLetters[gb->second] = level2[i][0];
  }
  std::string letters;
  // Appends one letter for each code point, gaps included, so a letter's place is its code point
  // minus 0x4E00.
  for (char32_t cp = kFirstLetterBegin; cp <= kFirstLetterEnd; ++cp) {
    char letter = '#';
    // The table's letter wins over the preferred reading, as assignLevel1 may have chosen another
    // reading for the character.
    if (auto t = tableLetters.find(cp); t != tableLetters.end()) {
      letter = t->second;
    } else if (auto r = readings.find(cp); r != readings.end() && !preferred(r->second).empty()) {
      letter = preferred(r->second)[0];
    }
    letters.push_back(letter == '#' ? '#' : static_cast<char>(letter - 'A' + 'a'));
  }

  // The whole text is built in memory first, so the output file is not touched until everything
  // has been worked out.
  std::ostringstream out;
  out << "// Generated at build time from the Unicode Han database; edits are lost on the next build.\n"
         "#include \"Tool/ChineseToPinyinTable.h\"\n\n"
         "namespace chinese_to_pinyin_table {\n\n"
         "namespace {\n\n"
         "constexpr std::string_view kSyllableList[] = {";
  for (std::size_t i = 0; i < syllables.size(); ++i) out << (i % 12 == 0 ? "\n    " : " ") << cString(syllables[i]) << ",";
  out << "\n};\n\nconstexpr Level1Block kBlockList[] = {";
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    out << (i % 6 == 0 ? "\n    " : " ") << "{" << blocks[i].first << ", " << blocks[i].last << ", "
        << syllableIndex(shown(blocks[i].syllable)) << "},";
  }
  out << "\n};\n\nconstexpr std::uint16_t kLevel2List[] = {";
  for (std::size_t i = 0; i < level2.size(); ++i) {
    // Zero means no reading, so indexes are stored one higher: the first syllable is written as 1.
    out << (i % 16 == 0 ? "\n    " : " ") << (level2[i].empty() ? 0 : syllableIndex(level2[i]) + 1) << ",";
  }
  out << "\n};\nstatic_assert(std::size(kLevel2List) == kLevel2Size);\n\n"
         "constexpr char kLetterList[] =";
  // Adjacent literals join into one string: 20902 letters make 209 pieces of 100 and one of 2. The
  // + 1 in the assertion below counts the terminating null.
  for (std::size_t i = 0; i < letters.size(); i += 100) out << "\n    \"" << letters.substr(i, 100) << "\"";
  out << ";\nstatic_assert(sizeof(kLetterList) == kFirstLetterCount + 1);\n\n"
         "}  // namespace\n\n"
         "const std::span<const std::string_view> syllables{kSyllableList};\n"
         "const std::span<const Level1Block> level1Blocks{kBlockList};\n"
         "const std::span<const std::uint16_t, kLevel2Size> level2Syllables{kLevel2List};\n"
         "const std::string_view firstLetters{kLetterList, kFirstLetterCount};\n\n"
         "}  // namespace chinese_to_pinyin_table\n";

  std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
  file << out.str();
  // A file that could not be opened is noticed here too, since writing to it leaves the stream
  // failed.
  if (!file) {
    std::cerr << "pinyin-table-generator: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
