/*
 * Checks how Calendar::componentsBetween splits the span between two dates into the units asked
 * for. The largest unit is filled first and the remainder passes to the smaller ones; units not
 * asked for stay unset. Most cases use the fixture's Shanghai calendar, and the daylight saving
 * case makes one for New York.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/Calendar.h"
#include "support/Sandbox.h"

using base::Calendar;
using base::Date;
using base::DateComponents;
using Unit = base::Calendar::Unit;

namespace {

struct CalendarSpanTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  Calendar shanghai{"zh_CN", "Asia/Shanghai"};

  // Time parts left out mean midnight. The optional is dereferenced unchecked, so pass only parts
  // that make a date.
  Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *shanghai.dateFromComponents({.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second});
  }
};

TEST_F(CalendarSpanTest, LargestUnitsFirstWithTheRestLeftToSmallerOnes) {
  const auto all = {Unit::year, Unit::month, Unit::day, Unit::hour, Unit::minute, Unit::second};
  EXPECT_EQ(shanghai.componentsBetween(at(2017, 1, 31), at(2017, 3, 1, 2, 3, 4), all),
            (DateComponents{.year = 0, .month = 1, .day = 1, .hour = 2, .minute = 3, .second = 4}))
      << "January 31 plus a month is February 28, one day short of March 1";
  // The end is one hour short of two years, so the year stops at 1. Eleven months more lead to
  // 2017-05-15, and from there it is 30 days and 23 hours to the end.
  EXPECT_EQ(shanghai.componentsBetween(at(2015, 6, 15), at(2017, 6, 14, 23), all),
            (DateComponents{.year = 1, .month = 11, .day = 30, .hour = 23, .minute = 0, .second = 0}));
}

TEST_F(CalendarSpanTest, WeeksAreSevenDaysAndOnlyTheUnitsAskedForAreSet) {
  // The span is 16 days and 10 hours: two weeks take 14 days and leave 2.
  EXPECT_EQ(shanghai.componentsBetween(at(2017, 1, 1), at(2017, 1, 17, 10), {Unit::weekOfYear, Unit::day, Unit::hour}),
            (DateComponents{.day = 2, .hour = 10, .weekOfYear = 2}));
  // With no week asked for, all 16 days stay in day, and the 10 hours are dropped.
  EXPECT_EQ(shanghai.componentsBetween(at(2017, 1, 1), at(2017, 1, 17, 10), {Unit::day}), (DateComponents{.day = 16}));
}

TEST_F(CalendarSpanTest, SpansBackwardsAreNegative) {
  EXPECT_EQ(shanghai.componentsBetween(at(2017, 1, 3, 12), at(2017, 1, 2), {Unit::day}), (DateComponents{.day = -1}))
      << "36 hours back is one whole day";
  // The remainder keeps the sign of the span: -36 hours is -1 day and -12 hours, not -2 days and
  // +12.
  EXPECT_EQ(shanghai.componentsBetween(at(2017, 1, 3, 12), at(2017, 1, 2), {Unit::day, Unit::hour}),
            (DateComponents{.day = -1, .hour = -12}));
}

TEST_F(CalendarSpanTest, DaysKeepTheWallClockAcrossDaylightSaving) {
  const Calendar newYork("en_US", "America/New_York");
  const Date beforeChange(1489255200);  // 2017-03-11 13:00, clocks go forward the next night
  const Date dayAfter(1489338000);      // 2017-03-12 13:00, 23 hours later
  // The dates are 82800 seconds apart, which is 23 hours, yet 13:00 has come round again, so this
  // is a whole day.
  EXPECT_EQ(newYork.componentsBetween(beforeChange, dayAfter, {Unit::day}), (DateComponents{.day = 1}));
  EXPECT_EQ(newYork.componentsBetween(beforeChange, dayAfter, {Unit::hour}), (DateComponents{.hour = 23}));
}

// Equality with default components shows that day stays unset instead of becoming 0, whichever end
// is bad.
TEST_F(CalendarSpanTest, NothingWhenADateIsNotFinite) {
  const Date nan(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(shanghai.componentsBetween(nan, at(2017, 1, 1), {Unit::day}), DateComponents{});
  EXPECT_EQ(shanghai.componentsBetween(at(2017, 1, 1), nan, {Unit::day}), DateComponents{});
}

}  // namespace
