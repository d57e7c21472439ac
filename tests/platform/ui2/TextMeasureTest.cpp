/*
 * Checks text measuring against sizes worked out by hand, sizes recorded earlier, and the lines
 * that layout really builds. The arithmetic rests on a simple model in which a character's width
 * is a fixed share of the font size and a line is 1.2 times that size high, so expected values can
 * be recomputed on paper. Later tests carry the same model into attributed text, truncation,
 * labels and finding the character under a point. Changing a width or the line height in the model
 * means reworking the expected numbers throughout.
 */
#include <gtest/gtest.h>

#include "support/Sandbox.h"
#include "ui/Label.h"
#include "ui/TextMeasure.h"

namespace {

using ui::Font;
using ui::LineBreakMode;
using ui::Rect;
using ui::Size;
using ui::TextMeasure;

struct TextMeasureTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// Each case worked out by hand from the model in TextMeasure.h.
TEST_F(TextMeasureTest, BoundingRectsFollowTheDocumentedModelExactly) {
  // A zero in `max` means no limit in that direction, as with {300, 0} for a fixed width and free
  // height.
  struct Case {
    const char* name;
    std::string text;
    Font font;
    Size max;
    double spacing;
    Rect expected;
  };
  const unsigned lines = ui::UsesLineFragmentOrigin;
  // For "words", a letter at size 10 is 5 wide: "hello world" takes 55 of the 60, and adding a
  // space and "foo" would make 75, so "foo" moves down and the height is 2 × 12 = 24. An empty
  // text has no line at all and measures zero, unlike an empty line between two others.
  const Case cases[] = {
      // ASCII is half an em; one line is 1.2 em high.
      {"one line", "Hello", Font::systemFont(17), {300, 0}, 0, {0, 0, 42.5, 20.4}},
      // Wide characters are a full em: three of 14 fit in 50, six make two lines.
      {"wrapped Chinese", "医学资讯头条", Font::systemFont(14), {50, 0}, 0, {0, 0, 42, 33.6}},
      {"line spacing", "医学资讯头条", Font::systemFont(14), {50, 0}, 4, {0, 0, 42, 37.6}},
      // Word wrapping breaks after the space; the space at the break takes no width.
      {"words", "hello world foo", Font::systemFont(10), {60, 0}, 0, {0, 0, 55, 24}},
      // Emoji are an em; other characters 0.6 em; bold 5% wider.
      {"emoji and accents", "😀é", Font::systemFont(10), {0, 0}, 0, {0, 0, 16, 12}},
      {"bold", "ab", Font::boldSystemFont(20), {0, 0}, 0, {0, 0, 21, 24}},
      // A height limit keeps the whole lines that fit.
      {"height limit", "医学资讯头条医学资讯", Font::systemFont(14), {50, 40}, 0, {0, 0, 42, 33.6}},
      // A line end always breaks; an empty line still counts.
      {"line ends", "ab\n\ncd", Font::systemFont(10), {100, 0}, 0, {0, 0, 10, 36}},
      {"empty", "", Font::systemFont(10), {100, 0}, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Rect r = TextMeasure::boundingRect(c.text, c.max, lines, c.font, c.spacing);
    // Width and height are compared; the zero origins in the table only fill out the Rect.
    EXPECT_DOUBLE_EQ(r.width(), c.expected.width()) << c.name;
    EXPECT_DOUBLE_EQ(r.height(), c.expected.height()) << c.name;
  }
}

TEST_F(TextMeasureTest, WithoutLineFragmentOriginTheTextIsOneUnlimitedLine) {
  // With no options the width of 50 is ignored: 6 × 14 = 84 on one line of 1.2 × 14 = 16.8.
  Rect r = TextMeasure::boundingRect("医学资讯头条", {50, 0}, 0, Font::systemFont(14));
  EXPECT_DOUBLE_EQ(r.width(), 84);
  EXPECT_DOUBLE_EQ(r.height(), 16.8);
  // The width of 10 is that of "ab" alone, so single-line measuring stops at the first line end.
  EXPECT_EQ(TextMeasure::sizeWithFont("ab\ncd", Font::systemFont(10)), (Size{10, 12}));
}

TEST_F(TextMeasureTest, AttributedRunsMeasureWithTheirOwnFonts) {
  ui::AttributedString text("abcd");
  // Start and length: "c" and "d" get size 20 and are 10 wide each, while "a" and "b" fall back to
  // the size 10 passed to the call. The tallest font on the line sets its height, 1.2 × 20 = 24.
  text.addFont(2, 2, Font::systemFont(20));
  Rect r = TextMeasure::boundingRect(text, {0, 0}, ui::UsesLineFragmentOrigin, Font::systemFont(10));
  EXPECT_DOUBLE_EQ(r.width(), 5 + 5 + 10 + 10);
  EXPECT_DOUBLE_EQ(r.height(), 24);
  text.addLineSpacing(0, 4, 6);
  r = TextMeasure::boundingRect(text, {25, 0}, ui::UsesLineFragmentOrigin, Font::systemFont(10));
  // "abc" (20) fits in 25 and "d" goes below; both lines hold a 20-point character.
  EXPECT_DOUBLE_EQ(r.height(), 24 + 6 + 24);
}

TEST_F(TextMeasureTest, TruncationPutsTheEllipsisWhereTheModeSays) {
  Font font = Font::systemFont(10);  // "…" is 6 wide
  struct Case {
    LineBreakMode mode;
    const char* shown;
  };
  // In a width of 30 the ellipsis leaves 24, room for four letters of 5. The mode decides whether
  // they come from the start, the end or two from each side. Clip keeps the full string in the
  // line although it is 50 wide.
  for (const auto& c : {Case{LineBreakMode::TruncateTail, "abcd…"}, Case{LineBreakMode::TruncateHead, "…ghij"},
                        Case{LineBreakMode::TruncateMiddle, "ab…ij"}, Case{LineBreakMode::Clip, "abcdefghij"}}) {
    auto block = TextMeasure::layout("abcdefghij", font, {30, 0}, 1, c.mode);
    ASSERT_EQ(block.lines.size(), 1u);
    EXPECT_EQ(block.lines[0].text, c.shown);
  }
  // On the last of a limited number of lines, the rest of the paragraph is cut.
  auto block = TextMeasure::layout("aaaa bbbb cccc dddd", font, {25, 0}, 2, LineBreakMode::TruncateTail);
  ASSERT_EQ(block.lines.size(), 2u);
  EXPECT_EQ(block.lines[0].text, "aaaa");
  // The second line starts from all the remaining text, not just "bbbb". Three letters and the
  // ellipsis take 15 + 6 = 21; a fourth letter would make 26 and pass the 25 allowed.
  EXPECT_EQ(block.lines[1].text, "bbb…");
  EXPECT_TRUE(block.lines[1].truncated);
}

TEST_F(TextMeasureTest, LabelsMeasureTheSameWay) {
  auto label = ui::Label::create({0, 0, 50, 0});
  label->setFont(Font::systemFont(14));
  label->setNumberOfLines(0);
  label->setText("医学资讯头条");
  // Three characters of 14 fit in 50, giving two lines of 16.8. The label rounds 33.6 up to 34,
  // whereas TextMeasure returns the fraction.
  EXPECT_EQ(label->sizeThatFits({50, 0}), (Size{42, 34}));

  // Attributed text: each run with its font, the largest line spacing between lines.
  ui::AttributedString text("医学资讯头条");
  // The last three characters become 20 wide. The first three take 42, so a fourth would reach 62
  // and wraps; two of the larger ones fill 40 and the last goes to a third line. That gives the
  // heights 16.8, 24 and 24 added up below.
  text.addFont(3, 3, Font::systemFont(20));
  text.addLineSpacing(0, 6, 5);
  label->setAttributedText(text);
  // The label's font covers the first three characters, which have no font run of their own.
  Rect measured = TextMeasure::boundingRect(text, {50, 0}, ui::UsesLineFragmentOrigin, label->font());
  EXPECT_DOUBLE_EQ(measured.width(), 42);
  EXPECT_DOUBLE_EQ(measured.height(), 16.8 + 5 + 24 + 5 + 24);
  EXPECT_EQ(label->sizeThatFits({50, 0}), (Size{std::ceil(measured.width()), std::ceil(measured.height())}));
}

TEST_F(TextMeasureTest, TheCharacterUnderAPointOfALabelCountsUtf16Units) {
  auto label = ui::Label::create({0, 0, 100, 40});
  label->setFont(Font::systemFont(10));
  label->setText("a😀b医c");
  // One line of 5 + 10 + 5 + 10 + 5 = 35, centred vertically: y from 14 to 26.
  struct Case {
    double x;
    std::optional<std::size_t> index;
  };
  // The emoji spans x 5 to 15 and holds units 1 and 2, so a point inside it gives 1 and "b" at 16
  // is already 3. At 36 the point is past the line's end at 35, which gives no index rather than
  // the last character.
  for (const auto& c : {Case{2, 0}, Case{6, 1}, Case{16, 3}, Case{22, 4}, Case{31, 5}, Case{36, std::nullopt}}) {
    EXPECT_EQ(TextMeasure::characterIndexAtPoint(*label, {c.x, 20}), c.index) << "x " << c.x;
  }
  EXPECT_EQ(TextMeasure::characterIndexAtPoint(*label, {2, 5}), std::nullopt) << "above the text";
  label->setTextAlignment(ui::TextAlignment::Right);
  // Right alignment moves the start of the line to 100 - 35 = 65, so 66 lies in the first letter.
  EXPECT_EQ(TextMeasure::characterIndexAtPoint(*label, {66, 20}), 0u);
  // A second line starts below the first.
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setNumberOfLines(0);
  label->setText("医学资讯头条医学资讯头条");  // 12 × 10 = 120: ten on the first line
  // Two lines of 12 centred in 40 run from 8 to 32, so the second begins at 20 and y 25 falls in
  // it. Its first character is index 10, which shows that the index runs on across lines.
  EXPECT_EQ(TextMeasure::characterIndexAtPoint(*label, {5, 25}), 10u);
}

TEST_F(TextMeasureTest, CommentSizedTextsMeasureTheSameEveryTime) {
  std::string comment = "这篇文章写得很好，尤其是关于临床指南的部分 (guideline 2016)，值得反复阅读。";
  Rect first = TextMeasure::boundingRect(comment, {300, 0}, ui::UsesLineFragmentOrigin, Font::systemFont(14));
  // The whole rect is compared exactly, so a result that drifted after an earlier call would fail.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(TextMeasure::boundingRect(comment, {300, 0}, ui::UsesLineFragmentOrigin, Font::systemFont(14)), first);
  // The text is 29 wide characters and 17 narrow ones: 406 + 119 = 525, too much for one line of
  // 300 but not for two.
  EXPECT_DOUBLE_EQ(first.height(), 2 * 16.8);
}

// Sizes the previous, multi-pass measuring gave for these texts; measuring in one pass must
// not move a row by a fraction of a point.
TEST_F(TextMeasureTest, MixedTextsKeepTheirKnownSizes) {
  struct Case {
    const char* name;
    std::string text;
    Font font;
    Size max;
    // Zero sets no limit on the number of lines.
    int lines;
    LineBreakMode mode;
    double spacing;
    Size expected;
  };
  const std::string comment = "这篇文章写得很好，尤其是关于临床指南的部分 (guideline 2016)，值得反复阅读。";
  // The two wrapping cases share one text and differ by a line. At size 14 a width of 60 holds 8
  // letters. Word wrapping starts each word on a new line, so 20, 14 and 4 letters need 3 + 2 + 1
  // = 6 lines, or 100.8; character wrapping runs all 40 characters together into 5 lines, or 84.
  // In "returns", the final line end adds an empty third line and the carriage returns add no
  // width.
  const Case cases[] = {
      {"mixed scripts", "中文English混排，测试一下wrap的效果。", Font::systemFont(14), {100, 0}, 0,
       LineBreakMode::WordWrap, 0, {91, 50.400000000000006}},
      {"emoji", "😀😀 emoji 👍🏽 mixed 😀", Font::systemFont(14), {60, 0}, 0, LineBreakMode::WordWrap, 2,
       {56, 73.200000000000003}},
      {"a word longer than the line", "supercalifragilistic expialidocious word", Font::systemFont(14), {60, 0}, 0,
       LineBreakMode::WordWrap, 0, {56, 100.8}},
      {"character wrapping", "supercalifragilistic expialidocious word", Font::systemFont(14), {60, 0}, 0,
       LineBreakMode::CharWrap, 0, {56, 84}},
      {"newlines, an empty line and an empty last line", "line one\nline two is longer than the first\n\nline four\n",
       Font::systemFont(12), {100, 0}, 0, LineBreakMode::WordWrap, 3.5, {90, 121.80000000000001}},
      {"spaces at a wrapped end", "a                                                        b", Font::systemFont(14),
       {100, 0}, 0, LineBreakMode::WordWrap, 0, {7, 33.600000000000001}},
      {"wide spaces and tabs, bold", "全角\u3000空格\u3000测试\tand\ttabs", Font::boldSystemFont(17), {70, 0}, 0,
       LineBreakMode::WordWrap, 0, {53.550000000000004, 102}},
      {"returns", "a\r\nb\r\n", Font::systemFont(14), {0, 0}, 0, LineBreakMode::WordWrap, 0, {7, 50.400000000000006}},
      {"bytes that are not UTF-8", "bad \xff\xfe bytes \xe4\xb8 cut over\xf0\x80\x80\x8along", Font::systemFont(14),
       {50, 0}, 0, LineBreakMode::WordWrap, 0, {44.799999999999997, 84}},
      {"ideographs beyond the BMP", "𠀀𠀁𠀂 supplementary 𠀃", Font::systemFont(9.5), {40, 0}, 0,
       LineBreakMode::WordWrap, 0, {38, 34.200000000000003}},
      {"height limit", comment, Font::systemFont(14), {100, 40}, 0, LineBreakMode::WordWrap, 0,
       {98, 33.600000000000001}},
      {"line limit, truncated", comment, Font::systemFont(14), {100, 0}, 2, LineBreakMode::TruncateTail, 0,
       {98, 33.600000000000001}},
      {"one line to the first line end", "first paragraph here\nsecond", Font::systemFont(14), {80, 0}, 1,
       LineBreakMode::TruncateMiddle, 0, {78.400000000000006, 16.800000000000001}},
      {"one line without a width", "first paragraph   \nsecond", Font::systemFont(14), {0, 0}, 1,
       LineBreakMode::Clip, 0, {105, 16.800000000000001}},
  };
  for (const auto& c : cases) {
    const Size size = TextMeasure::measure(c.text, c.font, c.max, c.lines, c.mode, c.spacing);
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, which is why the
    // expected values are written out to so many digits.
    EXPECT_DOUBLE_EQ(size.width, c.expected.width) << c.name;
    EXPECT_DOUBLE_EQ(size.height, c.expected.height) << c.name;
  }
}

// Measuring reads the bytes once and keeps only counts; laying out decodes every glyph and
// builds each line. The two must agree on every size, whatever the text and the limits.
TEST_F(TextMeasureTest, MeasuringAgreesWithTheLaidOutLines) {
  // Besides several scripts, the list holds texts of nothing but spaces or line ends, and bytes
  // that are not valid UTF-8, since counting and decoding could easily treat those differently.
  const std::string texts[] = {
      "a", " ", "\n", "hello  world  ", "  leading", "a\nb", "\n\n", "a\r\nb\r\n", "tab\there\tand",
      "supercalifragilisticexpialidocious", "医学资讯头条医学资讯头条", "中文English混排，测试一下wrap的效果。",
      "全角\u3000空格\u3000测试", "😀😀 emoji 👍🏽 mixed 😀", "Ünïcödé àccents çà et là", "Ελληνικά и Русский",
      "한국어 텍스트 줄바꿈", "ｆｕｌｌｗｉｄｔｈ　ＡＢＣ", "bad \xff\xfe bytes \xe4\xb8 cut", "\xf0\x9f\x98",
      "over\xf0\x80\x80\x8along\xe0\x80\x8a \xc0\x8a", "line one\nline two is longer than the first\n\nline four",
      "x\n \n  \n", "CT 2016 复查 指南 😀 thanks 建议 随访！", "a                                        b",
      "𠀀𠀁𠀂 supplementary 𠀃", "end with space ",
  };
  const Font fonts[] = {Font::systemFont(14), Font::boldSystemFont(17)};
  // Chosen around the edges: 7 is narrower than a wide character in either font, a height of 17
  // holds one line at size 14 (16.8) but not at 17 (20.4), and a height of 1 is less than any
  // line.
  const Size sizes[] = {{0, 0}, {7, 0}, {30, 0}, {60, 0}, {345, 0}, {100, 40}, {100, 17}, {200, 1}};
  const LineBreakMode modes[] = {LineBreakMode::WordWrap, LineBreakMode::CharWrap, LineBreakMode::Clip,
                                 LineBreakMode::TruncateTail, LineBreakMode::TruncateHead,
                                 LineBreakMode::TruncateMiddle};
  // Each text runs through 2 fonts, 8 sizes, 4 line limits, 6 modes and 2 spacings, so adding one
  // adds 768 comparisons.
  for (const auto& text : texts)
    for (const auto& font : fonts)
      for (const Size size : sizes)
        for (const int lines : {0, 1, 2, 3})
          for (const LineBreakMode mode : modes)
            for (const double spacing : {0.0, 3.5}) {
              const Size measured = TextMeasure::measure(text, font, size, lines, mode, spacing);
              const Size laidOut = TextMeasure::layout(text, font, size, lines, mode, spacing).size;
              // Exact equality, with no rounding allowance, so both paths must arrive at the very
              // same double. ASSERT stops at the first mismatch instead of printing one for each
              // remaining combination.
              ASSERT_EQ(measured.width, laidOut.width) << text << " in " << size.width << "x" << size.height;
              ASSERT_EQ(measured.height, laidOut.height) << text << " in " << size.width << "x" << size.height;
            }
}

}  // namespace
