/*
 * Checks the process-wide current locale and how an hours keyword in a locale name selects the 12-
 * or 24-hour clock.
 */
#include "base/Locale.h"

#include <gtest/gtest.h>

#include "base/DateFormatter.h"
#include "support/Sandbox.h"

using base::Locale;

namespace {

struct LocaleTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // The current locale outlives a test, so it is put back even when an assertion ends the test
  // early. This body runs before the sandbox member is destroyed.
  ~LocaleTest() override { Locale::reset(); }
};

TEST_F(LocaleTest, CurrentIsChineseUntilSetAndResetReturnsThere) {
  EXPECT_EQ(Locale::current(), "zh_CN");
  Locale::setCurrent("en_US");
  EXPECT_EQ(Locale::current(), "en_US");
  Locale::reset();
  EXPECT_EQ(Locale::current(), "zh_CN");
}

TEST_F(LocaleTest, TheHourKeywordOverridesTheLocalesOwnClock) {
  struct Case {
    const char* locale;
    bool twelveHour;
  } cases[] = {
      {"zh_CN", false},          {"zh_CN@hours=h12", true}, {"zh_CN@hours=h11", true},
      {"en_US", true},           {"en_US@hours=h23", false},
  };
  for (const auto& c : cases) EXPECT_EQ(base::DateFormatter::is12HourLocale(c.locale), c.twelveHour) << c.locale;
}

TEST_F(LocaleTest, TheHourKeywordLeavesExplicitPatternsAlone) {
  const base::Date afternoon(1514703900.0);  // 2017-12-31 15:05 in Shanghai
  // "HH" stays 15 despite the h12 keyword, while "ah:mm" gives the day period and 3:05.
  EXPECT_EQ(base::DateFormatter("HH:mm ah:mm", "zh_CN@hours=h12", "Asia/Shanghai").stringFromDate(afternoon),
            "15:05 下午3:05");
}

}  // namespace
