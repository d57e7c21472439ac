/*
 * Checks the sections of an alphabetical index, A to Z and then "#", and which section a text is
 * filed under.
 */
#include "ui/IndexedCollation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::IndexedCollation;

TEST(IndexedCollationTest, TwentySixLettersThenHash) {
  const auto& collation = IndexedCollation::currentCollation();
  const auto& titles = collation.sectionTitles();
  ASSERT_EQ(titles.size(), 27u);
  EXPECT_EQ(titles.front(), "A");
  EXPECT_EQ(titles[25], "Z");
  EXPECT_EQ(titles.back(), "#");
  EXPECT_EQ(collation.sectionIndexTitles(), titles);
  EXPECT_EQ(collation.sectionForSectionIndexTitleAtIndex(3), 3);
  // Valid indices are 0 to 26; outside them the answer is -1.
  EXPECT_EQ(collation.sectionForSectionIndexTitleAtIndex(27), -1);
  EXPECT_EQ(collation.sectionForSectionIndexTitleAtIndex(-1), -1);
}

// Chinese is filed by its reading, so 张 goes to Z. Accents are dropped, even as a separate
// combining character. A leading space is not skipped and leads to "#".
TEST(IndexedCollationTest, ATextGoesToTheSectionOfItsFirstCharacter) {
  const auto& collation = IndexedCollation::currentCollation();
  struct Case {
    const char* text;
    const char* title;
  } cases[] = {
      {"张三", "Z"},   {"李医生", "L"}, {"王示例", "W"}, {"阿司匹林", "A"},
      {"did_10086", "D"}, {"zhang", "Z"}, {"Émile", "E"}, {"e\u0301", "E"},
      {"Øre", "O"},    {"1号床", "#"},  {"", "#"},      {"😀笑", "#"},
      {"ωmega", "#"},  {"_name", "#"},  {" 张", "#"},
  };
  for (const auto& c : cases) {
    const int section = collation.sectionForObject(c.text);
    // Stops before the cast below, which would turn -1 into a huge index.
    ASSERT_GE(section, 0) << c.text;
    EXPECT_EQ(collation.sectionTitles().at(static_cast<std::size_t>(section)), c.title) << c.text;
  }
}

}  // namespace
