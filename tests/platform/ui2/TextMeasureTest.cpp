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
  struct Case {
    const char* name;
    std::string text;
    Font font;
    Size max;
    double spacing;
    Rect expected;
  };
  const unsigned lines = ui::UsesLineFragmentOrigin;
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
    EXPECT_DOUBLE_EQ(r.width(), c.expected.width()) << c.name;
    EXPECT_DOUBLE_EQ(r.height(), c.expected.height()) << c.name;
  }
}

TEST_F(TextMeasureTest, WithoutLineFragmentOriginTheTextIsOneUnlimitedLine) {
  Rect r = TextMeasure::boundingRect("医学资讯头条", {50, 0}, 0, Font::systemFont(14));
  EXPECT_DOUBLE_EQ(r.width(), 84);
  EXPECT_DOUBLE_EQ(r.height(), 16.8);
  EXPECT_EQ(TextMeasure::sizeWithFont("ab\ncd", Font::systemFont(10)), (Size{10, 12}));
}

TEST_F(TextMeasureTest, AttributedRunsMeasureWithTheirOwnFonts) {
  ui::AttributedString text("abcd");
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
  EXPECT_EQ(block.lines[1].text, "bbb…");
  EXPECT_TRUE(block.lines[1].truncated);
}

TEST_F(TextMeasureTest, LabelsMeasureTheSameWay) {
  auto label = ui::Label::create({0, 0, 50, 0});
  label->setFont(Font::systemFont(14));
  label->setNumberOfLines(0);
  label->setText("医学资讯头条");
  EXPECT_EQ(label->sizeThatFits({50, 0}), (Size{42, 34}));

  // Attributed text: each run with its font, the largest line spacing between lines.
  ui::AttributedString text("医学资讯头条");
  text.addFont(3, 3, Font::systemFont(20));
  text.addLineSpacing(0, 6, 5);
  label->setAttributedText(text);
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
  for (const auto& c : {Case{2, 0}, Case{6, 1}, Case{16, 3}, Case{22, 4}, Case{31, 5}, Case{36, std::nullopt}}) {
    EXPECT_EQ(TextMeasure::characterIndexAtPoint(*label, {c.x, 20}), c.index) << "x " << c.x;
  }
  EXPECT_EQ(TextMeasure::characterIndexAtPoint(*label, {2, 5}), std::nullopt) << "above the text";
  label->setTextAlignment(ui::TextAlignment::Right);
  EXPECT_EQ(TextMeasure::characterIndexAtPoint(*label, {66, 20}), 0u);
  // A second line starts below the first.
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setNumberOfLines(0);
  label->setText("医学资讯头条医学资讯头条");  // 12 × 10 = 120: ten on the first line
  EXPECT_EQ(TextMeasure::characterIndexAtPoint(*label, {5, 25}), 10u);
}

TEST_F(TextMeasureTest, CommentSizedTextsMeasureTheSameEveryTime) {
  std::string comment = "这篇文章写得很好，尤其是关于临床指南的部分 (guideline 2016)，值得反复阅读。";
  Rect first = TextMeasure::boundingRect(comment, {300, 0}, ui::UsesLineFragmentOrigin, Font::systemFont(14));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(TextMeasure::boundingRect(comment, {300, 0}, ui::UsesLineFragmentOrigin, Font::systemFont(14)), first);
  EXPECT_DOUBLE_EQ(first.height(), 2 * 16.8);
}

}  // namespace
