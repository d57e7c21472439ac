/*
 * Checks that DateFormatter writes and reads dates by a pattern, a locale and a time zone. Tables
 * build a new formatter per row and compare its text for fixed instants, while the setter test
 * changes one formatter step by step and holds an earlier copy against it. Expected texts rest on
 * locale data such as day names, AM and PM marks and the first day of the week.
 */
#include "base/DateFormatter.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "support/Sandbox.h"
#include "support/DatePrinting.h"

using base::Date;
using base::DateFormatter;

using date_testing::kSundayAfternoon;

namespace {

struct DateFormatterTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// Sunday 2017-12-31 15:05 and 09:05 in Shanghai (UTC+8, no daylight saving).
const Date kSundayMorning(1514682300.0);
// This is 16:00 UTC on 31 December, so day, month and year differ between Shanghai and UTC.
const Date kNewYearMidnight(1514736000.0);
const Date kMonday2018Dec31(1546221600.0);  // 10:00 Shanghai
const Date kFriday2021Jan1(1609466400.0);   // 10:00 Shanghai

// One instant is written differently by zone: kSundayAfternoon is 15:05 in Shanghai, 07:05 in UTC
// and 02:05 in New York. With h the hours run from 1 to 12, so midnight is written as 12:00 with
// the morning mark, not as 0:00.
TEST_F(DateFormatterTest, WritesPatternsInLocaleAndZone) {
  struct Case {
    const char* pattern;
    const char* locale;
    const char* zone;
    Date date;
    std::string expected;
  } cases[] = {
      {"yyyy-MM-dd HH:mm", "zh_CN", "Asia/Shanghai", kSundayAfternoon, "2017-12-31 15:05"},
      {"yyyy-MM-dd HH:mm", "zh_CN", "UTC", kSundayAfternoon, "2017-12-31 07:05"},
      {"yyyy-MM-dd HH:mm", "en_US", "America/New_York", kSundayAfternoon, "2017-12-31 02:05"},
      {"ah:mm", "zh_CN", "Asia/Shanghai", kSundayAfternoon, "下午3:05"},
      {"ah:mm", "zh_CN", "Asia/Shanghai", kSundayMorning, "上午9:05"},
      {"ah:mm", "zh_CN", "Asia/Shanghai", kNewYearMidnight, "上午12:00"},
      {"ah:mm", "en_US", "Asia/Shanghai", kSundayAfternoon, "PM3:05"},
      {"ah:mm", "en_US", "Asia/Shanghai", kSundayMorning, "AM9:05"},
      {"EEEE ah:mm", "zh_CN", "Asia/Shanghai", kSundayAfternoon, "星期日 下午3:05"},
      {"EEEE", "en_US", "Asia/Shanghai", kSundayAfternoon, "Sunday"},
      {"EEEE", "zh_CN", "UTC", kNewYearMidnight, "星期日"},  // still Sunday 16:00 in UTC
      {"MM月dd日", "zh_CN", "Asia/Shanghai", kSundayAfternoon, "12月31日"},
      {"yyyy年MM月dd日", "zh_CN", "Asia/Shanghai", kNewYearMidnight, "2018年01月01日"},
      {"yyyy-MM-dd HH:mm:ss", "zh_CN", "Asia/Shanghai", Date(0), "1970-01-01 08:00:00"},
  };
  for (const auto& c : cases) {
    DateFormatter formatter(c.pattern, c.locale, c.zone);
    EXPECT_EQ(formatter.stringFromDate(c.date), c.expected) << c.pattern << " " << c.locale << " " << c.zone;
  }
}

// YYYY names the year that owns the week, yyyy the year of the day. Sunday 2017-12-31 opens the
// en_US week that holds 1 January, which gives 2018, but closes the zh_CN week, which gives 2017.
// Friday 2021-01-01 lies in a Monday-based week with three days of 2021, too few for en_GB, hence
// 2020.
TEST_F(DateFormatterTest, WeekBasedYearDiffersFromCalendarYearNearNewYear) {
  // zh_CN weeks start on Monday, en_US weeks on Sunday, en_GB weeks need four days of the new year.
  struct Case {
    const char* locale;
    Date date;
    std::string calendarYear;
    std::string weekYear;
  } cases[] = {
      {"en_US", kSundayAfternoon, "2017", "2018"},
      {"zh_CN", kSundayAfternoon, "2017", "2017"},
      {"zh_CN", kMonday2018Dec31, "2018", "2019"},
      {"en_GB", kFriday2021Jan1, "2021", "2020"},
      {"zh_CN", kFriday2021Jan1, "2021", "2021"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateFormatter("yyyy", c.locale, "Asia/Shanghai").stringFromDate(c.date), c.calendarYear) << c.locale;
    EXPECT_EQ(DateFormatter("YYYY", c.locale, "Asia/Shanghai").stringFromDate(c.date), c.weekYear) << c.locale;
  }
}

TEST_F(DateFormatterTest, ReadsWholeMatchingTextOnly) {
  DateFormatter formatter("yyyy-MM-dd HH:mm", "zh_CN", "Asia/Shanghai");
  EXPECT_EQ(formatter.dateFromString("2017-12-31 15:05"), kSundayAfternoon);
  // A text is refused when it stops early, runs on past the pattern or names a day or hour that
  // does not exist; 30 February must not roll over into March. The last entry is not valid UTF-8.
  for (const std::string bad : {"", "abc", "2017-12-31", "2017-12-31 15:05 extra", "2017-02-30 10:00", "2017-12-31 25:00",
                                "\xFF\xFE"}) {
    EXPECT_EQ(formatter.dateFromString(bad), std::nullopt) << bad;
  }
}

// Patterns without seconds give back the same Date because the instant falls on a whole minute,
// and the a mark is what brings 3:05 back as 15:05. The time-only pattern at the end yields 15:05
// on 1970-01-01 in Shanghai, which is 07:05 UTC, or 25500 seconds.
TEST_F(DateFormatterTest, ReadsWhatItWrites) {
  struct Case {
    const char* pattern;
    const char* locale;
  } cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "zh_CN"},
      {"yyyy-MM-dd ah:mm", "zh_CN"},
      {"yyyy-MM-dd ah:mm", "en_US"},
      {"yyyy年MM月dd日 HH:mm", "zh_CN"},
  };
  for (const auto& c : cases) {
    DateFormatter formatter(c.pattern, c.locale, "Asia/Shanghai");
    const std::string written = formatter.stringFromDate(kSundayAfternoon);
    EXPECT_EQ(formatter.dateFromString(written), kSundayAfternoon) << c.pattern << " " << c.locale << ": " << written;
  }
  // Fields the pattern lacks start at 1970-01-01 in the formatter's zone.
  EXPECT_EQ(DateFormatter("ah:mm", "zh_CN", "Asia/Shanghai").dateFromString("下午3:05"), Date(7 * 3600 + 5 * 60));
}

// The order matters, as each expectation rests on the settings left by the calls before it; the
// refused zone, for one, must leave Shanghai in place.
TEST_F(DateFormatterTest, SettersChangeWhatIsWrittenAndCopiesStayApart) {
  DateFormatter formatter("HH:mm", "zh_CN", "Asia/Shanghai");
  const DateFormatter copy = formatter;
  EXPECT_FALSE(formatter.setTimeZone("Mars/Olympus_Mons"));
  EXPECT_EQ(formatter.timeZone(), "Asia/Shanghai");
  EXPECT_EQ(formatter.stringFromDate(kSundayAfternoon), "15:05");

  EXPECT_TRUE(formatter.setTimeZone("America/New_York"));
  EXPECT_EQ(formatter.stringFromDate(kSundayAfternoon), "02:05");
  formatter.setDateFormat("EEEE");
  EXPECT_EQ(formatter.stringFromDate(kSundayAfternoon), "星期日");
  formatter.setLocale("en_US");
  EXPECT_EQ(formatter.stringFromDate(kSundayAfternoon), "Sunday");
  EXPECT_EQ(formatter.timeZone(), "America/New_York") << "a new locale keeps the zone";

  EXPECT_EQ(copy.dateFormat(), "HH:mm");
  EXPECT_EQ(copy.stringFromDate(kSundayAfternoon), "15:05");
}

// An unknown zone in the constructor leaves timeZone() empty, where setTimeZone refuses it and
// keeps the former one. NaN and infinity have no calendar date, so nothing is written.
TEST_F(DateFormatterTest, UnknownZoneFallsBackAndUnwritableDatesGiveNothing) {
  DateFormatter formatter("yyyy", "zh_CN", "Nowhere/Atlantis");
  EXPECT_EQ(formatter.timeZone(), "");
  EXPECT_EQ(formatter.stringFromDate(Date(std::numeric_limits<double>::quiet_NaN())), "");
  EXPECT_EQ(formatter.stringFromDate(Date(std::numeric_limits<double>::infinity())), "");
}

// Region counts and not just language: zh_TW and zh_CN differ, and so do en_US and en_GB.
TEST_F(DateFormatterTest, TwelveHourLocalesByTheirPreferredHourPattern) {
  struct Case {
    const char* locale;
    bool twelveHour;
  } cases[] = {
      {"en_US", true},  {"zh_TW", true},  {"ko_KR", true}, {"zh_CN", false},
      {"en_GB", false}, {"de_DE", false},  // de_DE's "HH 'Uhr'" holds an "h" only inside quotes
      {"fr_FR", false}, {"ja_JP", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DateFormatter::is12HourLocale(c.locale), c.twelveHour) << c.locale;
}

}  // namespace
