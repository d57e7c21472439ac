/*
 * Checks how Calendar reads a date into components, builds a date from them, finds the start of a
 * day and adds amounts of time. Most cases run in Shanghai, where a day in these tests is 24 hours
 * long; New York and São Paulo supply days of 23 or 25 hours. Many expectations build their dates
 * with dateFromComponents, so a fault there can show up in the tests of adding as well.
 */
#include "base/Calendar.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "support/Sandbox.h"
#include "support/DatePrinting.h"

using base::Calendar;
using base::Date;
using base::DateComponents;

using date_testing::kSundayAfternoon;

namespace {

struct CalendarTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  Calendar shanghai{"zh_CN", "Asia/Shanghai"};
  Calendar newYork{"en_US", "America/New_York"};
};


// Sets all six fields even when they are zero, so a time left out is midnight and not an unset
// field. Era, weekday and week fields stay unset.
DateComponents parts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  DateComponents c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  c.second = second;
  return c;
}

TEST_F(CalendarTest, ComponentsOfADateInItsZone) {
  const DateComponents c = shanghai.components(kSundayAfternoon);
  EXPECT_EQ(c.era, 1);
  EXPECT_EQ(c.year, 2017);
  EXPECT_EQ(c.month, 12);
  EXPECT_EQ(c.day, 31);
  EXPECT_EQ(c.hour, 15);
  EXPECT_EQ(c.minute, 5);
  EXPECT_EQ(c.second, 0);
  EXPECT_EQ(c.weekday, 1) << "Sunday is 1";
  EXPECT_EQ(c.weekdayOrdinal, 5) << "the fifth Sunday of December";
  // January 1, 2017 was a Sunday and makes up week 1 by itself. Week 2 starts on Monday the 2nd,
  // which puts December 25 to 31 in week 53.
  EXPECT_EQ(c.weekOfYear, 53) << "zh_CN weeks start on Monday";
  EXPECT_EQ(Calendar("en_US", "Asia/Shanghai").components(kSundayAfternoon).weekOfYear, 1)
      << "en_US weeks start on Sunday, so this one is already the first of 2018";

  // The same instant is eight hours earlier on a UTC clock: 07:05, still on the 31st.
  const DateComponents utc = Calendar("zh_CN", "UTC").components(kSundayAfternoon);
  EXPECT_EQ(utc.hour, 7);
  EXPECT_EQ(utc.day, 31);
}

TEST_F(CalendarTest, WeekdaysRunFromSundayOneToSaturdaySeven) {
  struct Case {
    int day;
    int weekday;
  } cases[] = {{9, 1}, {10, 2}, {11, 3}, {14, 6}, {15, 7}};  // July 2017
  for (const auto& c : cases) {
    // The last second of the day must still belong to that day's weekday.
    const auto date = shanghai.dateFromComponents(parts(2017, 7, c.day, 23, 59, 59));
    ASSERT_TRUE(date);
    EXPECT_EQ(shanghai.components(*date).weekday, c.weekday) << "2017-07-" << c.day;
  }
}

TEST_F(CalendarTest, StartOfDayAcrossDaylightSavingChanges) {
  struct Case {
    const char* zone;
    Date during;
    Date start;
    // Seconds from this day's start to the next day's start: 23 hours when an hour is skipped, 25
    // when one is repeated.
    double dayLength;
  } cases[] = {
      {"America/New_York", Date(1489345200), Date(1489294800), 23 * 3600},  // 2017-03-12, clocks go forward at 02:00
      {"America/New_York", Date(1509901200), Date(1509854400), 25 * 3600},  // 2017-11-05, clocks go back at 02:00
      // 2018-11-04 in São Paulo: midnight is skipped (00:00 -> 01:00), so the day starts at 01:00.
      {"America/Sao_Paulo", Date(1541340000), Date(1541300400), 23 * 3600},
      {"Asia/Shanghai", kSundayAfternoon, Date(1514649600), 24 * 3600},
  };
  for (const auto& c : cases) {
    Calendar calendar("en_US", c.zone);
    const auto start = calendar.startOfDay(c.during);
    ASSERT_TRUE(start) << c.zone;
    EXPECT_EQ(*start, c.start) << c.zone;
    EXPECT_EQ(calendar.startOfDay(*start), start) << "the start of a day is its own start";
    // One second before the start lies in the previous day, which is 24 hours long in every row.
    // In São Paulo that day ends at the skipped midnight, the instant at which the clock already
    // reads 01:00.
    EXPECT_EQ(calendar.startOfDay(start->addingTimeInterval(-1)), start->addingTimeInterval(-24 * 3600))
        << c.zone << ": the day before is a whole day";
    // 36 hours lands inside the next day for every length in the table: 13 hours into it after a
    // 23-hour day, 11 after a 25-hour one. A step of 24 hours would not leave the 25-hour day.
    const auto next = calendar.startOfDay(start->addingTimeInterval(36 * 3600));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->timeIntervalSince(*start), c.dayLength) << c.zone;
  }
}

// Larger units are added first, and the day is cut to the month's length before days are added:
// January 31 plus a month is February 28, and the extra day gives March 1. In the last row
// 2017-01-15 becomes 2018-01-15, then 2019-02-15, then 2019-03-07, and 25 hours more make 01:00 on
// the 8th.
TEST_F(CalendarTest, AddingMonthsAndYearsKeepsToTheLastDayOfShortMonths) {
  struct Case {
    DateComponents from;
    DateComponents amounts;
    DateComponents expected;
  } cases[] = {
      {parts(2017, 1, 31, 10), {.month = 1}, parts(2017, 2, 28, 10)},
      {parts(2016, 1, 31, 10), {.month = 1}, parts(2016, 2, 29, 10)},
      {parts(2017, 1, 31, 10), {.month = 1, .day = 1}, parts(2017, 3, 1, 10)},
      {parts(2016, 2, 29, 10), {.year = 1}, parts(2017, 2, 28, 10)},
      {parts(2017, 12, 31, 23, 30), {.minute = 45}, parts(2018, 1, 1, 0, 15)},
      {parts(2017, 3, 1, 0, 0, 30), {.day = -1, .second = -31}, parts(2017, 2, 27, 23, 59, 59)},
      {parts(2017, 1, 15), {.year = 1, .month = 13, .day = 20, .hour = 25}, parts(2019, 3, 8, 1)},
  };
  for (const auto& c : cases) {
    const auto from = shanghai.dateFromComponents(c.from);
    const auto expected = shanghai.dateFromComponents(c.expected);
    // Both must exist: from is dereferenced below, and an empty expected date would equal an empty
    // result and let the row pass.
    ASSERT_TRUE(from && expected);
    EXPECT_EQ(shanghai.dateByAddingComponents(c.amounts, *from), expected)
        << c.expected.year.value() << "-" << c.expected.month.value() << "-" << c.expected.day.value();
  }
}

TEST_F(CalendarTest, AddingHoursIsElapsedTimeButAddingADayKeepsTheWallClock) {
  // On this day New York skips from 02:00 to 03:00. One day later is the next midnight, only 23
  // hours on, while 24 elapsed hours end at 01:00 on the 13th.
  const auto midnight = newYork.dateFromComponents(parts(2017, 3, 12));
  ASSERT_TRUE(midnight);
  const auto plusDay = newYork.dateByAddingComponents({.day = 1}, *midnight);
  const auto plus24Hours = newYork.dateByAddingComponents({.hour = 24}, *midnight);
  ASSERT_TRUE(plusDay && plus24Hours);
  EXPECT_EQ(newYork.components(*plusDay).hour, 0);
  EXPECT_EQ(newYork.components(*plus24Hours).hour, 1);
  EXPECT_EQ(plus24Hours->timeIntervalSince(*midnight), 24 * 3600);
}

// The components added hold whole units, so the fraction has to be carried over from the starting
// date. 0.25 is exact in binary, so rounding does not blur the comparison.
TEST_F(CalendarTest, AddingKeepsFractionsOfASecond) {
  const Date from(1485828000.25);
  const auto later = shanghai.dateByAddingComponents({.day = 1}, from);
  ASSERT_TRUE(later);
  EXPECT_DOUBLE_EQ(later->timeIntervalSince1970(), 1485828000.25 + 86400);
}

TEST_F(CalendarTest, DateFromComponents) {
  EXPECT_EQ(shanghai.dateFromComponents(parts(2017, 12, 31, 15, 5)), kSundayAfternoon);
  EXPECT_EQ(Calendar("zh_CN", "UTC").dateFromComponents(parts(2017, 12, 31, 7, 5)), kSundayAfternoon);
  EXPECT_EQ(shanghai.dateFromComponents(parts(2017, 13, 1)), shanghai.dateFromComponents(parts(2018, 1, 1)))
      << "month 13 rolls into the next year";
  // Shanghai is eight hours ahead of UTC, so its midnight falls 28800 seconds before the epoch.
  EXPECT_EQ(shanghai.dateFromComponents({}), Date(-8 * 3600)) << "missing parts start at 1970-01-01 00:00 local";
  // With no day given, weekday and ordinal choose it together: the fifth Sunday of December 2017
  // is the 31st.
  EXPECT_EQ(shanghai.dateFromComponents({.year = 2017, .month = 12, .weekday = 1, .weekdayOrdinal = 5}),
            shanghai.dateFromComponents(parts(2017, 12, 31)));
  // December 30, 2017 is a Saturday, so the two fields contradict each other on purpose.
  EXPECT_EQ(shanghai.dateFromComponents({.year = 2017, .month = 12, .day = 30, .weekday = 1}),
            shanghai.dateFromComponents(parts(2017, 12, 30)))
      << "a day of the month wins over a weekday";

  // These components also carry era, weekday and week fields, which must not shift the date when
  // it is built again.
  const DateComponents c = shanghai.components(kSundayAfternoon);
  EXPECT_EQ(shanghai.dateFromComponents(c), kSundayAfternoon) << "components read back into the same date";
}

TEST_F(CalendarTest, ZonesAndUnholdableDates) {
  Calendar calendar("zh_CN", "Asia/Shanghai");
  // A refused name returns false and leaves the zone in use as it was.
  EXPECT_FALSE(calendar.setTimeZone("Nowhere/Atlantis"));
  EXPECT_EQ(calendar.timeZone(), "Asia/Shanghai");
  EXPECT_TRUE(calendar.setTimeZone("UTC"));
  EXPECT_EQ(calendar.components(kSundayAfternoon).hour, 7);
  // A constructor cannot return false as setTimeZone does, so the unknown name is noticed by
  // asking for the zone.
  EXPECT_EQ(Calendar("zh_CN", "Nowhere/Atlantis").timeZone(), "") << "falls back to the process's zone";

  // Components of such a date come back with no field set, while the calls that return a date give
  // nullopt.
  const Date notANumber(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(calendar.components(notANumber), DateComponents{});
  EXPECT_EQ(calendar.startOfDay(notANumber), std::nullopt);
  EXPECT_EQ(calendar.dateByAddingComponents({.day = 1}, notANumber), std::nullopt);
}

}  // namespace
