/*
 * Checks the text percentages take in several locales; the fixture resets the current locale after
 * each test because one of them changes it.
 */
#include "base/NumberFormatter.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/Locale.h"

using base::NumberFormatter;

namespace {

struct NumberFormatterTest : ::testing::Test {
  ~NumberFormatterTest() override { base::Locale::reset(); }
};

TEST_F(NumberFormatterTest, PercentagesAreWholeAndRoundedHalfToEven) {
  struct Case {
    double number;
    const char* text;
  } cases[] = {{0.372, "37%"}, {0, "0%"}, {1, "100%"}, {0.999, "100%"}, {0.125, "12%"}, {0.135, "14%"}, {0.005, "0%"}};
  // A tie goes to the even neighbour: 12.5 gives 12, 13.5 gives 14 and 0.5 gives 0, where rounding
  // half up would give 13, 14 and 1.
  const NumberFormatter percent(NumberFormatter::Style::Percent, "zh_CN");
  for (const auto& c : cases) EXPECT_EQ(percent.stringFromNumber(c.number), c.text) << c.number;
}

TEST_F(NumberFormatterTest, TheDevicesLocaleIsTakenWhenNoneIsGiven) {
  EXPECT_EQ(NumberFormatter().locale(), "zh_CN");
  EXPECT_EQ(NumberFormatter().stringFromNumber(0.372), "37%");
  base::Locale::setCurrent("de_DE");
  // German puts a no-break space before the sign.
  EXPECT_EQ(NumberFormatter().stringFromNumber(0.372), "37\u00a0%");
  // A locale given outright wins over the current one, still German here.
  EXPECT_EQ(NumberFormatter(NumberFormatter::Style::Percent, "en_US").stringFromNumber(0.372), "37%");
}

TEST_F(NumberFormatterTest, ANumberThatIsNotFiniteWritesNothing) {
  const NumberFormatter percent;
  EXPECT_EQ(percent.stringFromNumber(std::numeric_limits<double>::quiet_NaN()), "");
  EXPECT_EQ(percent.stringFromNumber(std::numeric_limits<double>::infinity()), "");
}

}  // namespace
