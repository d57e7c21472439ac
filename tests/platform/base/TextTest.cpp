#include "base/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include "support/Sandbox.h"

namespace text = base::text;
using text::Range;

namespace {

struct TextTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// Judged by ICU's own converter, not by the code under test.
bool isValidUtf8(const std::string& s) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, s.data(), static_cast<int32_t>(s.size()), &status);
  return status == U_BUFFER_OVERFLOW_ERROR || status == U_ZERO_ERROR || status == U_STRING_NOT_TERMINATED_WARNING;
}

const std::string kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // man ZWJ woman ZWJ girl: 8 units
const std::string kChinaFlag = "\U0001F1E8\U0001F1F3";                      // two regional indicators: 4 units
const std::string kUsFlag = "\U0001F1FA\U0001F1F8";
const std::string kThumbsUpMedium = "\U0001F44D\U0001F3FD";  // emoji with a skin-tone modifier: 4 units
const std::string kDecomposedE = "e\u0301";                   // e with a combining acute: 2 units
const std::string kReplacement = "\uFFFD";

TEST_F(TextTest, Utf16LengthCountsUnitsNotBytesOrCharacters) {
  struct Case {
    std::string text;
    std::size_t units;
  } cases[] = {
      {"", 0},
      {"hello", 5},
      {"张三", 2},
      {"\U0001F600", 2},
      {"a\U0001F600b", 4},
      {kChinaFlag, 4},
      {kFamily, 8},
      {kDecomposedE, 2},
      // Ill-formed bytes count one unit per maximal bad sequence.
      {"\xFF", 1},
      {"a\xE4\xB8", 2},
      {"\xED\xA0\x80", 3},
      {"\xC0\xAF", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(text::utf16Length(c.text), c.units) << c.text;
}

TEST_F(TextTest, Utf16SubstrCutsByUnitsAndNeverEmitsHalfACharacter) {
  struct Case {
    std::string text;
    std::size_t location;
    std::size_t length;
    std::string expected;
  } cases[] = {
      {"hello", 1, 3, "ell"},
      {"张三李四", 1, 2, "三李"},
      {"a\U0001F600b", 1, 2, "\U0001F600"},
      {"a\U0001F600b", 0, 2, "a"},                 // the end falls inside the pair: moves back
      {"a\U0001F600b", 2, 2, "\U0001F600b"},       // the start falls inside the pair: moves back
      {"\U0001F600", 0, 1, ""},
      {"hello", 3, text::npos, "lo"},
      {"hello", 3, static_cast<std::size_t>(-2), "lo"},
      {"hello", 9, 2, ""},
      {"hello", 4, 9, "o"},
      {"x\xFFy", 1, 1, kReplacement},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::utf16Substr(c.text, c.location, c.length), c.expected)
        << c.text << " [" << c.location << ", +" << c.length << ")";
  }
}

TEST_F(TextTest, Utf16RangesConvertToByteRanges) {
  struct Case {
    std::string text;
    Range units;
    Range bytes;
  } cases[] = {
      {"abc", {1, 1}, {1, 1}},
      {"a张b", {1, 1}, {1, 3}},
      {"a张b", {2, 1}, {4, 1}},
      {"a\U0001F600b", {1, 2}, {1, 4}},
      {"a\U0001F600b", {0, 2}, {0, 1}},
      {"\U0001F600x", {1, 2}, {0, 5}},
      {"abc", {10, 1}, {3, 0}},
      {"abc", {1, 0}, {1, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::byteRangeOfUtf16Range(c.text, c.units), c.bytes)
        << c.text << " [" << c.units.location << ", +" << c.units.length << ")";
  }
}

TEST_F(TextTest, ComposedCharacterSequenceCoversEmojiFlagsAndCombiningMarks) {
  struct Case {
    std::string text;
    std::size_t index;
    Range expected;
  } cases[] = {
      {"a\U0001F600b", 1, {1, 2}},
      {"a\U0001F600b", 2, {1, 2}},
      {"a\U0001F600b", 3, {3, 1}},
      {kChinaFlag + kUsFlag, 1, {0, 4}},
      {kChinaFlag + kUsFlag, 5, {4, 4}},
      {kFamily + "x", 3, {0, 8}},
      {kFamily + "x", 8, {8, 1}},
      {kThumbsUpMedium, 2, {0, 4}},
      {kDecomposedE + "x", 1, {0, 2}},
      {"\r\n", 1, {0, 2}},
      {"abc", 3, {3, 0}},
      {"abc", 99, {3, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::rangeOfComposedCharacterSequenceAtIndex(c.text, c.index), c.expected) << c.text << " @" << c.index;
  }
}

TEST_F(TextTest, TruncationKeepsWholeComposedCharacters) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  } cases[] = {
      {"hello", 3, "hel"},
      {"hello", 9, "hello"},
      {"张三李四", 3, "张三李"},
      {"ab\U0001F600", 3, "ab"},
      {"ab\U0001F600", 4, "ab\U0001F600"},
      {kChinaFlag + kUsFlag, 6, kChinaFlag},
      {kFamily + "ok", 7, ""},
      {kFamily + "ok", 9, kFamily + "o"},
      {kDecomposedE, 1, ""},
      {"abc", 0, ""},
      {"x\xFF", 5, "x" + kReplacement},
  };
  for (const auto& c : cases) EXPECT_EQ(text::truncatedToUtf16Length(c.text, c.max), c.expected) << c.text << " max " << c.max;
}

TEST_F(TextTest, EveryTruncationIsAPrefixEndingOnASequenceBoundary) {
  const std::vector<std::string> texts = {
      "张三 says hi",
      "a\U0001F600b\U0001F600",
      kFamily + kChinaFlag + kDecomposedE + kThumbsUpMedium + "z",
  };
  for (const auto& t : texts) {
    const std::size_t length = text::utf16Length(t);
    for (std::size_t max = 0; max <= length + 1; ++max) {
      const std::string cut = text::truncatedToUtf16Length(t, max);
      const std::size_t units = text::utf16Length(cut);
      EXPECT_LE(units, max) << t;
      EXPECT_EQ(t.compare(0, cut.size(), cut), 0) << t << " max " << max;
      EXPECT_EQ(text::rangeOfComposedCharacterSequenceAtIndex(t, units).location, units)
          << "cut of " << t << " at " << max << " splits a sequence";
    }
  }
}

TEST_F(TextTest, TrimmingFollowsFoundationsCharacterSets) {
  struct Case {
    std::string text;
    std::string whitespace;
    std::string whitespaceAndNewlines;
  } cases[] = {
      {"  a b  ", "a b", "a b"},
      {"\t\u3000张三\u00A0", "张三", "张三"},
      {"\n a \n", "\n a \n", "a"},
      {"\r\n\t a \u2028\u0085", "\r\n\t a \u2028\u0085", "a"},
      {"\u200B a", "\u200B a", "\u200B a"},  // a zero-width space is not white space
      {"  \u3000 ", "", ""},
      {"", "", ""},
      {" \xFF ", kReplacement, kReplacement},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::trimmingWhitespace(c.text), c.whitespace) << c.text;
    EXPECT_EQ(text::trimmingWhitespaceAndNewlines(c.text), c.whitespaceAndNewlines) << c.text;
  }
}

// A text is blank when nothing in it shows: white space, line ends and the zero-width
// characters that pasted text carries, alone or mixed; any other character, a joiner inside
// an emoji or an unreadable byte among them, is something.
TEST_F(TextTest, ABlankTextHoldsOnlyBlankCharacters) {
  const struct {
    const char* text;
    bool blank;
  } cases[] = {
      {"", true},
      {" \n\t\u3000", true},
      {"\u200B\u200B", true},
      {"\uFEFF", true},
      {"\u2060", true},
      {"\u200C\u200D", true},
      {" \u200B\u3000\r\n\uFEFF ", true},
      {"\u2028\u200B\u0085", true},
      {"a", false},
      {"\u200Ba\u200B", false},
      {"a\u200D", false},
      {"\U0001F468\u200D\U0001F469", false},  // a joined emoji
      {"\u200B\U0001F600", false},
      {"\u3000\u00AD", true},  // a soft hyphen shows only where a line breaks
      {"\u200B\xFF", false},
      {"\u200A", true},  // a hair space is white space
  };
  for (const auto& c : cases) EXPECT_EQ(text::isBlank(c.text), c.blank) << '"' << c.text << '"';
}

// Each character of the class, alone, thrice or padding a word, is blank and trimmed; its
// neighbours in the code chart, which show, are neither.
TEST_F(TextTest, BlankCharactersAreWhiteSpaceDefaultIgnorablesAndEmptyGlyphs) {
  const struct {
    char32_t c;
    bool blank;
  } cases[] = {
      {0x3164, true},    // Hangul filler
      {0x115F, true},    // Hangul choseong filler
      {0x1160, true},    // Hangul jungseong filler
      {0xFFA0, true},    // half-width Hangul filler
      {0x2800, true},    // braille pattern blank
      {0x200E, true},    // left-to-right mark
      {0x200F, true},    // right-to-left mark
      {0x061C, true},    // Arabic letter mark
      {0x2066, true},    // left-to-right isolate
      {0x00AD, true},    // soft hyphen
      {0x180E, true},    // Mongolian vowel separator
      {0x034F, true},    // combining grapheme joiner
      {0xFE0F, true},    // variation selector 16
      {0xE0100, true},   // variation selector 17
      {0xE0020, true},   // tag space
      {0xE0001, true},   // language tag
      {0x1D173, true},   // musical symbol begin beam
      {0x1D17A, true},   // musical symbol end phrase
      {0x0085, true},    // next line
      {0x00A0, true},    // no-break space
      {0x1680, true},    // ogham space mark
      {0x2028, true},    // line separator
      {0x2029, true},    // paragraph separator
      {0x202F, true},    // narrow no-break space
      {0x3000, true},    // ideographic space
      {0x200B, true},    // zero-width space
      {0x000B, true},    // line tabulation
      {0x00B7, false},   // middle dot
      {'a', false},
      {0x4E00, false},   // 一
      {0x1F600, false},  // grinning face
      {0x2801, false},   // braille pattern dots-1
      {0x3163, false},   // Hangul letter i
      {0x1161, false},   // Hangul jungseong a
      {0xFFA1, false},   // half-width Hangul letter kiyeok
      {0x1D17B, false},  // musical symbol combining accent
      {0x0300, false},   // combining grave accent
      {0xFFFD, false},   // replacement character
      {0x0001, true},    // start of heading: a control
      {0x001F, true},    // unit separator
      {0x007F, true},    // delete
      {0x0080, true},    // a C1 control
      {0x009F, true},    // application program command
      {0xFFF9, true},    // interlinear annotation anchor: a format character, not default-ignorable
      {0xFFFA, true},    // interlinear annotation separator
      {0xFFFB, true},    // interlinear annotation terminator
      {0x13430, true},   // Egyptian hieroglyph vertical joiner
      {0x13438, true},   // Egyptian hieroglyph end segment
      {0x0600, true},    // Arabic number sign: a prepended format character
      {0xE000, true},    // a private-use character
      {0x0378, true},    // unassigned
      {0xFFFC, false},   // object replacement character: a symbol
      {0x13437, true},   // Egyptian hieroglyph begin segment
      {0x0041, false},
      {0x0021, false},   // punctuation
      {0x00A8, false},   // diaeresis: a modifier symbol
  };
  for (const auto& c : cases) {
    std::string one;
    icu::UnicodeString(static_cast<UChar32>(c.c)).toUTF8String(one);
    const std::string hex = text::format("U+%04X", static_cast<unsigned>(c.c));
    EXPECT_EQ(text::isBlankCharacter(c.c), c.blank) << hex;
    EXPECT_EQ(text::isBlank(one + one + one), c.blank) << hex;
    EXPECT_EQ(text::isBlank(" " + one + "\u200B"), c.blank) << hex;
    EXPECT_EQ(text::trimmingBlank(one + "糖尿病" + one), c.blank ? "糖尿病" : one + "糖尿病" + one) << hex;
    EXPECT_EQ(text::trimmingBlank(one), c.blank ? "" : one) << hex;
  }
}

TEST_F(TextTest, TrimmingBlankLeavesTheBareWords) {
  const struct {
    std::string text;
    std::string trimmed;
  } cases[] = {
      {"\u200B\uFEFF糖尿病\u200B\uFEFF", "糖尿病"},
      {"\u200E\u00AD 2型 糖尿病\u3000\u200F", "2型 糖尿病"},  // what lies inside stays
      {"\u2800\u3164\n", ""},
      {"谢谢\u2764\uFE0F", "谢谢\u2764\uFE0F"},  // an emoji keeps its presentation selector
      {"\u2764\uFE0F\u200B ", "\u2764\uFE0F"},
      {"\u0001糖尿病\u001F\u007F", "糖尿病"},
      {"\uFFF9糖尿病\U00013430", "糖尿病"},
      {"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",  // a subdivision flag
       "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
      {"\uFE0F\U0001F600", "\U0001F600"},
      {"\u260E\uFE0E\u00AD", "\u260E\uFE0E"},  // an emoji kept as text
      {kFamily + "\u200B", kFamily},
      {"医生\uFE0F\U000E0020", "医生"},
      {"\u200B\xFF\u200B", kReplacement},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(text::trimmingBlank(c.text), c.trimmed) << c.text;
}

// After an emoji at the end, only what its sequence holds stays: one variation selector, then
// a tag run up to the cancel tag that ends it. A joiner that joins nothing, a second selector,
// tags after the cancel tag or a tag run with none go, as any blank does.
TEST_F(TextTest, TrimmingBlankKeepsOfAnEmojisTrailOnlyItsSequence) {
  const std::string heart = "\u2764";
  const std::string black = "\U0001F3F4";
  const std::string scotland = "\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074";
  const std::string cancel = "\U000E007F";
  const struct {
    std::string text;
    std::string trimmed;
  } cases[] = {
      {heart + "\u200D", heart},
      {heart + "\u200D\u200D\u200D", heart},
      {heart + "\uFE0F\u200D", heart + "\uFE0F"},
      {heart + "\uFE0F\uFE0F", heart + "\uFE0F"},
      {heart + "\uFE0F\uFE0E\uFE0F", heart + "\uFE0F"},
      {heart + "\uFE0F\U000E0100", heart + "\uFE0F"},
      {heart + "\u200D\uFE0F", heart},
      {heart + "\u200B\uFE0F", heart},
      {black + scotland + cancel, black + scotland + cancel},
      {black + "\uFE0F" + scotland + cancel, black + "\uFE0F" + scotland + cancel},
      {black + scotland + cancel + "\U000E0067" + cancel, black + scotland + cancel},
      {black + scotland + cancel + "\uFE0F", black + scotland + cancel},
      {black + scotland + cancel + "\u200D", black + scotland + cancel},
      {black + scotland, black},
      {black + scotland + "\u200B" + cancel, black},
      {black + cancel, black},
      {black + "\U000E0001" + scotland + cancel, black},
      {"\u200D" + heart + "\u200D", heart},
      {heart + "\u200D\U0001F525", heart + "\u200D\U0001F525"},  // a joined emoji stays whole
      {heart + "\u200D\u200D 谢谢", heart + "\u200D\u200D 谢谢"},  // what lies inside stays
      {"谢\uFE0F", "谢"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const unsigned char byte : c.text) shown += text::format("%02X", byte);
    EXPECT_EQ(text::trimmingBlank(c.text), c.trimmed) << shown;
  }
}

// Every code point, judged against Unicode's data as ICU's sets name it: blank exactly when it
// is White_Space, Default_Ignorable_Code_Point or the braille blank, or no graphic character
// (general category other than L, M, N, P, S and Zs).
TEST_F(TextTest, EveryCodePointIsBlankExactlyWhenUnicodeDrawsNothingOfIt) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet blank(u"[[:White_Space:][:Default_Ignorable_Code_Point:]\\u2800"
                              u"[^[:L:][:M:][:N:][:P:][:S:][:Zs:]]]",
                              status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  std::size_t blanks = 0, wrong = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    const bool expected = blank.contains(c);
    blanks += expected ? 1 : 0;
    if (text::isBlankCharacter(static_cast<char32_t>(c)) == expected) continue;
    if (++wrong <= 10) ADD_FAILURE() << text::format("U+%04X", static_cast<unsigned>(c)) << " should be "
                                     << (expected ? "blank" : "shown");
    // Surrogates cannot stand in UTF-8; every other character is tried as text too.
  }
  EXPECT_EQ(wrong, 0u);
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string one;
    icu::UnicodeString(c).toUTF8String(one);
    if (text::isBlank(one) != blank.contains(c) && ++wrong <= 10)
      ADD_FAILURE() << "as text: " << text::format("U+%04X", static_cast<unsigned>(c));
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_GT(blanks, 900000u) << "private-use and unassigned code points draw nothing";
  EXPECT_GT(static_cast<std::size_t>(0x110000) - blanks, 140000u) << "what Unicode draws";
}

// An unreadable byte is something, alone or among blanks, and reading it costs nothing.
TEST_F(TextTest, IllFormedUtf8IsNeverBlank) {
  for (const char* bad : {"\xFF", "\xE2\x80", "\u200B\xED\xA0\x80", "\xC0\xA0", "\u3000\xF4\x90\x80\x80", "\xE3\x85"}) {
    EXPECT_FALSE(text::isBlank(bad)) << bad;
    EXPECT_FALSE(text::trimmingBlank(bad).empty()) << bad;
  }
}

// Every code point, judged against Unicode's data as ICU's sets and NFKC give it: a character
// folds exactly when it is a width variant (decomposition type <wide> or <narrow>) whose NFKC form
// is ASCII, to that form, and that is the ideographic space and the full-width forms U+FF01-U+FF5E
// alone; every other character, the other width variants among them, stays as it is.
TEST_F(TextTest, EveryCodePointFoldsExactlyWhenItIsAWidthVariantOfAnAsciiCharacter) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet variants(u"[[:Decomposition_Type=Wide:][:Decomposition_Type=Narrow:]]", status);
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  std::size_t folded = 0, wrong = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string one, expected;
    icu::UnicodeString(c).toUTF8String(one);
    nfkc->normalize(icu::UnicodeString(c), status).toUTF8String(expected);
    const bool folds = variants.contains(c) && expected.size() == 1 && static_cast<unsigned char>(expected[0]) < 0x80;
    if (!folds) expected = one;
    folded += folds ? 1 : 0;
    const bool stated = c == 0x3000 || (c >= 0xFF01 && c <= 0xFF5E);
    if ((text::foldingWidth(one) != expected || folds != stated) && ++wrong <= 10)
      ADD_FAILURE() << text::format("U+%04X", static_cast<unsigned>(c)) << " folds to " << text::foldingWidth(one);
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(folded, 95u) << "U+3000 and U+FF01-U+FF5E";
}

// A key is its words, whatever blanks lie around it and whatever width its letters, digits and
// signs were typed in; the other characters stay as they are.
TEST_F(TextTest, AKeyIsTrimmedAndItsWidthFolded) {
  const struct {
    const char* typed;
    const char* key;
  } cases[] = {
      {"1３９１２３４０００３", "13912340003"},
      {"\u3000１３９１２３４０００３ \u200B", "13912340003"},
      {"ｗｆ＿ｄｅｍｏ＠Ｈｏｓｐ．ｃｎ", "wf_demo@Hosp.cn"},
      {"２型糖尿病\u3000ＨｂＡ１ｃ", "2型糖尿病 HbA1c"},
      {"！＂＃＄％＆＇（）＊＋，－．／：；＜＝＞？［＼］＾＿｀｛｜｝～", "!\"#$%&'()*+,-./:;<=>?[\\]^_`{|}~"},
      // Width variants with no ASCII form, and what only looks alike, stay.
      {"￥１００", "￥100"},
      {"ｶﾀｶﾅ", "ｶﾀｶﾅ"},
      {"①２³", "①2³"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(text::keyText(c.typed), c.key) << c.typed;
}

TEST_F(TextTest, CaseInsensitiveCompareFoldsCase) {
  EXPECT_EQ(text::caseInsensitiveCompare("abc", "ABC"), std::weak_ordering::equivalent);
  EXPECT_EQ(text::caseInsensitiveCompare("ÉCOLE", "école"), std::weak_ordering::equivalent);
  EXPECT_EQ(text::caseInsensitiveCompare("Straße", "STRASSE"), std::weak_ordering::equivalent);
  EXPECT_EQ(text::caseInsensitiveCompare("apple", "Banana"), std::weak_ordering::less);
  EXPECT_EQ(text::caseInsensitiveCompare("b", "A"), std::weak_ordering::greater);
  EXPECT_EQ(text::caseInsensitiveCompare("ab", "AB c"), std::weak_ordering::less);
}

TEST_F(TextTest, FormatWritesLikePrintfAtAnyLength) {
  EXPECT_EQ(text::format("%d-%s-%.2f", 7, "张", 1.5), "7-张-1.50");
  EXPECT_EQ(text::format("%s", ""), "");
  const std::string longText(10000, 'a');
  EXPECT_EQ(text::format("[%s]", longText.c_str()), "[" + longText + "]");
}

TEST_F(TextTest, Base64RoundTripsWithoutLineBreaks) {
  struct Case {
    std::string bytes;
    std::string encoded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xFF\xFE", 3), "AP/+"},
      {"张三", "5byg5LiJ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::base64Encode(c.bytes), c.encoded);
    EXPECT_EQ(text::base64Decode(c.encoded), c.bytes) << c.encoded;
  }
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
  const std::string encoded = text::base64Encode(allBytes + allBytes);
  EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(text::base64Decode(encoded), allBytes + allBytes);
}

TEST_F(TextTest, Base64RejectsBadInput) {
  for (const std::string bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9v", "Zm9v!A==", "=Zm9", "Zg==Zg==", "Zm9v-_=="}) {
    EXPECT_EQ(text::base64Decode(bad), std::nullopt) << bad;
  }
}

TEST_F(TextTest, PercentEscapingKeepsOnlyUnreservedQueryCharacters) {
  struct Case {
    std::string value;
    std::string escaped;
  } cases[] = {
      {"张三", "%E5%BC%A0%E4%B8%89"},
      {"a b", "a%20b"},
      {"a+b=c&d", "a%2Bb%3Dc%26d"},
      {":#[]@", "%3A%23%5B%5D%40"},
      {"!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
      {"AZaz09-._~?/", "AZaz09-._~?/"},
      {"100%", "100%25"},
      {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"\U0001F600", "%F0%9F%98%80"},
      {"\xFF", "%EF%BF%BD"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::percentEscaped(c.value), c.escaped) << c.value;
}

TEST_F(TextTest, Gb18030ConvertsBothWays) {
  EXPECT_EQ(text::gb18030ByteCount("张三"), 4u);
  EXPECT_EQ(text::toGB18030("张三"), "\xD5\xC5\xC8\xFD");
  EXPECT_EQ(text::gb18030ByteCount("abc"), 3u);
  EXPECT_EQ(text::gb18030ByteCount("\U0001F600"), 4u);
  EXPECT_EQ(text::gb18030ByteCount(""), 0u);
  for (const std::string t : {"张三", "张三 abc 123", "\U0001F600€é", ""}) {
    EXPECT_EQ(text::fromGB18030(text::toGB18030(t)), t);
    EXPECT_EQ(text::gb18030ByteCount(t), text::toGB18030(t).size());
  }
  const std::string decoded = text::fromGB18030("a\xFF" "b");
  EXPECT_TRUE(isValidUtf8(decoded));
  EXPECT_NE(decoded.find(kReplacement), std::string::npos) << decoded;
}

TEST_F(TextTest, IllFormedUtf8NeverCrashesAndNeverComesBack) {
  const std::string valid = "张\U0001F600" + kFamily + "é";
  std::vector<std::string> inputs;
  for (std::size_t n = 0; n <= valid.size(); ++n) inputs.push_back(valid.substr(0, n) + "z" + valid.substr(n / 2, 3));
  for (const std::string bad : {"\xFF\xFE", "\xC0\x80", "\xED\xA0\x80\xED\xB0\x80", "\xF4\x90\x80\x80", "\x80\x80\x80", "\xE0\x80"}) {
    inputs.push_back(bad);
    inputs.push_back(" a" + bad + "b ");
  }
  for (const auto& input : inputs) {
    const std::size_t units = text::utf16Length(input);
    for (std::size_t i = 0; i <= units; ++i) {
      EXPECT_TRUE(isValidUtf8(text::utf16Substr(input, i, 2)));
      EXPECT_TRUE(isValidUtf8(text::truncatedToUtf16Length(input, i)));
      const Range r = text::rangeOfComposedCharacterSequenceAtIndex(input, i);
      EXPECT_LE(r.end(), units);
      const Range bytes = text::byteRangeOfUtf16Range(input, Range{i, 1});
      EXPECT_LE(bytes.end(), input.size());
    }
    EXPECT_TRUE(isValidUtf8(text::trimmingWhitespaceAndNewlines(input)));
    EXPECT_TRUE(isValidUtf8(text::trimmingBlank(input)));
    EXPECT_TRUE(isValidUtf8(text::foldingWidth(input)));
    EXPECT_TRUE(isValidUtf8(text::keyText(input)));
    EXPECT_TRUE(isValidUtf8(text::fromGB18030(text::toGB18030(input))));
    EXPECT_TRUE(isValidUtf8(text::fromGB18030(input)));
    EXPECT_EQ(text::base64Decode(text::base64Encode(input)), input);
    EXPECT_EQ(text::percentEscaped(input).find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~?/%"),
              std::string::npos);
    (void)text::caseInsensitiveCompare(input, "Z");
  }
}

}  // namespace
