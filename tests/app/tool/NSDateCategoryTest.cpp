/*
 * Pins down how dates are worded, compared, shifted and taken apart under a fixed clock, time zone
 * and locale. The fixture sets all three up for each test, so "now" starts at the same instant and
 * the expected texts can be written out. A test that needs a later moment moves the clock through
 * setNow, and one that needs another zone or locale changes the region before calling the
 * functions, which follow the region then in force. Some functions split on elapsed seconds and
 * others on calendar days, and the tables place dates on both sides of those bounds.
 */
#include "Tool/NSDateCategory.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "base/Calendar.h"
#include "base/Date.h"
#include "support/ManualClockScope.h"
#include "support/RegionScope.h"
#include "support/Sandbox.h"
#include "support/DatePrinting.h"

using base::Date;
namespace dc = NSDateCategory;

namespace {

// The calendar gets its zone by name, so the result does not depend on the region in force. The
// optional is dereferenced unchecked: the parts must form a date that exists.
Date in(const char* zone, int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return *base::Calendar("zh_CN", zone).dateFromComponents(
      {.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second});
}

// Stays with Shanghai even after a test has switched the region, which lets it name one instant
// that the tested function then reads in another zone.
Date shanghai(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return in("Asia/Shanghai", year, month, day, hour, minute, second);
}

// Friday 2017-07-14 15:00 in Shanghai, in a 24-hour Chinese locale.
struct NSDateCategoryTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::RegionScope region{"Asia/Shanghai", "zh_CN"};
  // This is 1500015600 seconds since 1970. The stamp 1500015540 used further down is one minute
  // earlier and reads 14:59.
  testing_support::ManualClockScope clock{shanghai(2017, 7, 14, 15).timeIntervalSince1970()};

  // The clock only moves forward, as it does for the run loop's timers.
  void setNow(Date now) {
    // A failed assertion returns from setNow alone: the failure is recorded, the clock stays put
    // and the calling test goes on.
    ASSERT_GE(now, Date::now());
    clock.advance(now.timeIntervalSince(Date::now()));
  }
};

struct TextCase {
  Date date;
  std::string text;
};

// Here h is the number of hours from today's midnight, cut toward zero. From 0 to 24 the time
// stands alone, negative values down to -24 get 昨天, and anything beyond gets the full date. The
// cut is why 23:30 of the day before reads like a time of today.
TEST_F(NSDateCategoryTest, ChatTimeRowsInA24HourLocaleByWholeHoursFromTheStartOfToday) {
  const TextCase cases[] = {
      {shanghai(2017, 7, 14, 9, 5), "09:05"},
      {shanghai(2017, 7, 13, 23, 30), "23:30"},              // h = -0.5, truncated to 0
      {shanghai(2017, 7, 15, 0, 30), "00:30"},               // h = 24
      {shanghai(2017, 7, 15, 1, 0), "2017-07-15 01:00"},     // h = 25
      {shanghai(2017, 7, 13, 0, 0), "昨天 00:00"},           // h = -24
      {shanghai(2017, 7, 12, 23, 30), "昨天 23:30"},         // h = -24.5, truncated to -24
      {shanghai(2017, 7, 12, 22, 30), "2017-07-12 22:30"},   // h = -25.5, truncated to -25
      {shanghai(2016, 7, 14, 15, 0), "2016-07-14 15:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(dc::formattedTime(c.date), c.text) << c.text;
}

// The bounds of h are those of the 24-hour case, and for rows without a date h also picks the
// word: 凌晨 up to 6, 上午 from 7, 下午 from 12, 晚上 from 18 to 24. Yesterday's rows do not use the
// evening word, so 23:30 becomes 下午11:30. Full dates keep the 24-hour form.
TEST_F(NSDateCategoryTest, ChatTimeRowsInA12HourLocaleNameThePartOfTheDay) {
  region.setLocale("zh_CN@hours=h12");
  const TextCase cases[] = {
      {shanghai(2017, 7, 14, 0, 0), "凌晨12:00"},
      {shanghai(2017, 7, 14, 6, 59), "凌晨6:59"},           // h = 6
      {shanghai(2017, 7, 14, 7, 0), "上午7:00"},            // h = 7
      {shanghai(2017, 7, 14, 11, 59), "上午11:59"},
      {shanghai(2017, 7, 14, 12, 0), "下午12:00"},
      {shanghai(2017, 7, 14, 17, 59), "下午5:59"},
      {shanghai(2017, 7, 14, 18, 0), "晚上6:00"},
      {shanghai(2017, 7, 15, 0, 30), "晚上12:30"},          // h = 24
      {shanghai(2017, 7, 15, 1, 0), "2017-07-15 01:00"},    // h = 25
      {shanghai(2017, 7, 13, 13, 0), "昨天 下午1:00"},      // h = -11
      {shanghai(2017, 7, 12, 23, 30), "昨天 下午11:30"},    // h = -24
      {shanghai(2017, 7, 12, 22, 30), "2017-07-12 22:30"},  // h = -25
  };
  for (const auto& c : cases) EXPECT_EQ(dc::formattedTime(c.date), c.text) << c.text;

  // The words stay Chinese under an English locale; the locale only decides between the 12-hour
  // and the 24-hour form.
  region.setLocale("en_US");
  EXPECT_EQ(dc::formattedTime(shanghai(2017, 7, 14, 9, 5)), "上午9:05") << "en_US keeps a 12-hour clock of its own";
  region.setLocale("en_US@hours=h23");
  EXPECT_EQ(dc::formattedTime(shanghai(2017, 7, 14, 9, 5)), "09:05");
}

// Yesterday lies in another month and year here, so comparing day numbers within one year would
// miss it. From midnight on 1 January, 20:00 the evening before is h = -4.
TEST_F(NSDateCategoryTest, ChatTimeRowsTakeTodayFromTheSameCalendarDayAtTheTurnOfTheYear) {
  setNow(shanghai(2017, 12, 31, 9, 0));
  EXPECT_EQ(dc::formattedTime(shanghai(2017, 12, 31, 8, 0)), "08:00");
  setNow(shanghai(2018, 1, 1, 10, 0));
  EXPECT_EQ(dc::formattedTime(shanghai(2018, 1, 1, 7, 30)), "07:30");
  EXPECT_EQ(dc::formattedTime(shanghai(2017, 12, 31, 20, 0)), "昨天 20:00");
}

TEST_F(NSDateCategoryTest, ChatTimeRowsFollowTheDevicesTimeZone) {
  const Date message = shanghai(2017, 7, 14, 9, 5);  // 21:05 of the day before in New York
  // Takes over from the fixture's region until the test ends. Now is 03:00 on 14 July in New York,
  // and the message lies just under three hours before that day's midnight, so h is -2.
  testing_support::RegionScope newYork("America/New_York");
  EXPECT_EQ(dc::formattedTime(message), "昨天 21:05");
}

// No unit is passed, so the size decides. Up to and including 140000000000 a stamp is taken as
// seconds; above that it is divided by 1,000, and 1500015540123 lands in the same minute as
// 1500015540.
TEST_F(NSDateCategoryTest, TimeStampsInSecondsOrMillisecondsSplitAbove140Billion) {
  struct Case {
    std::int64_t stamp;
    std::string text;
  } cases[] = {
      {1500015540, "14:59"},                        // seconds
      {1500015540123, "14:59"},                     // milliseconds
      {140000000000, "6406-06-04 16:53"},           // the bound itself is seconds
      {140000000001, "1974-06-09 16:53"},           // one above is milliseconds
  };
  for (const auto& c : cases) EXPECT_EQ(dc::formattedTimeFromTimeInterval(c.stamp), c.text) << c.stamp;
  // The fraction survives the division: 140000000001 milliseconds are 140000000.001 seconds.
  EXPECT_EQ(dc::dateWithTimeIntervalInMilliSecondSince1970(140000000001.0), Date(140000000.001));
  EXPECT_EQ(dc::dateWithTimeIntervalInMilliSecondSince1970(140000000000.0), Date(140000000000.0));
  EXPECT_EQ(dc::timeIntervalSince1970InMilliSecond(Date(1500000000.25)), 1500000000250.0);
}

// A bound belongs to the longer unit, and counts are cut down: 90 seconds is one minute, and 3599
// / 60 = 59.98 gives 59. From 30 days (2592000 seconds) the month and day are shown, from 365 days
// (31536000) the years. One second short of that, the date is 14 July of the year before and
// carries no year. A future moment reads as just now.
TEST_F(NSDateCategoryTest, IntervalDescriptionsByThresholdInWholeUnits) {
  const Date now = Date::now();
  const struct {
    double secondsAgo;
    std::string text;
  } cases[] = {
      {-10, "刚刚"},          {0, "刚刚"},           {59.9, "刚刚"},       {60, "1分钟前"},
      {90, "1分钟前"},        {3599, "59分钟前"},    {3600, "1小时前"},    {86399, "23小时前"},
      {86400, "1天前"},       {2591999, "29天前"},   {2592000, "6月14日"}, {31535999, "7月14日"},
      {31536000, "1年前"},    {3 * 31536000.0 + 5, "3年前"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dc::timeIntervalDescription(now.addingTimeInterval(-c.secondsAgo)), c.text) << c.secondsAgo;
  }
  // NaN has no place among the thresholds and gives an empty text.
  EXPECT_EQ(dc::timeIntervalDescription(Date(std::numeric_limits<double>::quiet_NaN())), "");
}

// Calendar days decide here, not elapsed time: 23:59 on 12 July is about 39 hours ago but counts
// as two days. Two to six days back, and tomorrow, give the weekday, seven days back the full
// date. The 12-hour form is used although the fixture's locale has a 24-hour clock.
TEST_F(NSDateCategoryTest, MinuteDescriptionsByCalendarDay) {
  const TextCase cases[] = {
      {shanghai(2017, 7, 14, 9, 5), "上午9:05"},
      {shanghai(2017, 7, 13, 20, 0), "昨天 下午8:00"},
      {shanghai(2017, 7, 13, 0, 0), "昨天 上午12:00"},
      {shanghai(2017, 7, 12, 23, 59), "星期三 下午11:59"},       // two days ago
      {shanghai(2017, 7, 8, 10, 0), "星期六 上午10:00"},         // six days ago
      {shanghai(2017, 7, 7, 10, 0), "2017-07-07 上午10:00"},     // seven days ago
      {shanghai(2017, 7, 15, 10, 0), "星期六 上午10:00"},        // tomorrow
  };
  for (const auto& c : cases) EXPECT_EQ(dc::minuteDescription(c.date), c.text) << c.text;
  EXPECT_EQ(dc::minuteDescription(Date(std::numeric_limits<double>::infinity())), "");
}

// The first six hours are counted and cut down, so 21599 / 3600 = 5.99 gives 5. At exactly 21600
// seconds the calendar day takes over and the text becomes today at 09:00.
TEST_F(NSDateCategoryTest, DateDescriptionsCountUnderSixHoursThenNameTheDay) {
  const Date now = Date::now();
  const struct {
    Date date;
    std::string text;
  } cases[] = {
      {now.addingTimeInterval(3600), "刚刚"},
      {now.addingTimeInterval(-59.9), "刚刚"},
      {now.addingTimeInterval(-60), "1分钟前"},
      {now.addingTimeInterval(-3599), "59分钟前"},
      {now.addingTimeInterval(-3600), "1小时前"},
      {now.addingTimeInterval(-21599), "5小时前"},
      {now.addingTimeInterval(-21600), "今天 09:00"},
      {shanghai(2017, 7, 14, 0, 1), "今天 00:01"},
      {shanghai(2017, 7, 13, 20, 0), "昨天 20:00"},
      {shanghai(2017, 7, 12, 20, 0), "2017-07-12 20:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(dc::formattedDateDescription(c.date), c.text) << c.text;

  // At 03:00 the six hours reach back over midnight. 21:00 is exactly six hours ago and is named
  // as yesterday; 23:00 is four hours ago and still counted, though it lies on the day before.
  setNow(shanghai(2017, 7, 15, 3, 0));
  EXPECT_EQ(dc::formattedDateDescription(shanghai(2017, 7, 14, 21, 0)), "昨天 21:00");
  EXPECT_EQ(dc::formattedDateDescription(shanghai(2017, 7, 14, 23, 0)), "4小时前");
}

TEST_F(NSDateCategoryTest, DatesFromNowAndArithmeticUseFixedLengthUnits) {
  // Read once and compared exactly below, which works because the manual clock stands still
  // between the calls.
  const Date now = Date::now();
  EXPECT_EQ(dc::dateWithDaysFromNow(2), now.addingTimeInterval(2 * 86400));
  EXPECT_EQ(dc::dateWithDaysBeforeNow(2), now.addingTimeInterval(-2 * 86400));
  EXPECT_EQ(dc::dateTomorrow(), now.addingTimeInterval(86400));
  EXPECT_EQ(dc::dateYesterday(), now.addingTimeInterval(-86400));
  EXPECT_EQ(dc::dateWithHoursFromNow(3), now.addingTimeInterval(3 * 3600));
  EXPECT_EQ(dc::dateWithHoursBeforeNow(3), now.addingTimeInterval(-3 * 3600));
  // A negative count turns the direction round: -5 minutes from now equals 5 minutes before now.
  EXPECT_EQ(dc::dateWithMinutesFromNow(-5), now.addingTimeInterval(-300));
  EXPECT_EQ(dc::dateWithMinutesBeforeNow(5), now.addingTimeInterval(-300));

  testing_support::RegionScope newYork("America/New_York");
  // New York put its clocks forward in the night to 12 March 2017, so 86,400 seconds after noon on
  // the 11th it is 13:00, not noon.
  const Date beforeSpringForward = in("America/New_York", 2017, 3, 11, 12);
  EXPECT_EQ(dc::dateByAddingDays(beforeSpringForward, 1), in("America/New_York", 2017, 3, 12, 13))
      << "a day is 86 400 seconds, not a calendar day";
  EXPECT_EQ(dc::dateBySubtractingDays(in("America/New_York", 2017, 3, 12, 13), 1), beforeSpringForward);
  EXPECT_EQ(dc::dateByAddingHours(beforeSpringForward, 2), beforeSpringForward.addingTimeInterval(7200));
  EXPECT_EQ(dc::dateBySubtractingHours(beforeSpringForward, 2), beforeSpringForward.addingTimeInterval(-7200));
  EXPECT_EQ(dc::dateByAddingMinutes(beforeSpringForward, 90), beforeSpringForward.addingTimeInterval(5400));
  EXPECT_EQ(dc::dateBySubtractingMinutes(beforeSpringForward, 90), beforeSpringForward.addingTimeInterval(-5400));
  // The start of a day does come from the calendar. On this day 13:45:10 is only 12 hours, 45
  // minutes and 10 seconds after midnight, so subtracting the time on the clock would miss by an
  // hour.
  EXPECT_EQ(dc::dateAtStartOfDay(in("America/New_York", 2017, 3, 12, 13, 45, 10)), in("America/New_York", 2017, 3, 12));
  EXPECT_EQ(dc::dateAtStartOfDay(Date(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
}

// Rounding down would differ on the negative side: -172799 seconds give -2879 minutes, -47 hours
// and -1 day, not -2880, -48 and -2.
TEST_F(NSDateCategoryTest, DifferencesTruncateTowardZero) {
  const Date base = shanghai(2017, 7, 14, 15);
  const struct {
    double seconds;
    std::int64_t minutes, hours, days;
  } cases[] = {
      {89, 1, 0, 0},       {-89, -1, 0, 0},           {3600 * 25 + 1, 1500, 25, 1},
      {-(86400.0 * 2 - 1), -2879, -47, -1},             {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const Date later = base.addingTimeInterval(c.seconds);
    EXPECT_EQ(dc::minutesAfterDate(later, base), c.minutes) << c.seconds;
    // The "before" functions take the same two dates swapped and must return the same signed
    // number.
    EXPECT_EQ(dc::minutesBeforeDate(base, later), c.minutes) << c.seconds;
    EXPECT_EQ(dc::hoursAfterDate(later, base), c.hours) << c.seconds;
    EXPECT_EQ(dc::hoursBeforeDate(base, later), c.hours) << c.seconds;
    EXPECT_EQ(dc::daysAfterDate(later, base), c.days) << c.seconds;
    EXPECT_EQ(dc::daysBeforeDate(base, later), c.days) << c.seconds;
  }
  EXPECT_EQ(dc::hoursAfterDate(Date(std::numeric_limits<double>::quiet_NaN()), base), 0);
}

TEST_F(NSDateCategoryTest, CalendarSpansBetweenDates) {
  const Date date = shanghai(2017, 7, 14, 15);
  // One minute short of two full days counts as 1. Backwards, one minute short of a day counts as
  // 0, so only completed days enter the result.
  EXPECT_EQ(dc::distanceInDaysToDate(date, shanghai(2017, 7, 16, 14, 59)), 1);
  EXPECT_EQ(dc::distanceInDaysToDate(date, shanghai(2017, 7, 16, 15)), 2);
  EXPECT_EQ(dc::distanceInDaysToDate(date, shanghai(2017, 7, 13, 15, 1)), 0);
  EXPECT_EQ(dc::distanceInDaysToDate(date, shanghai(2017, 7, 13, 15)), -1);

  // The span runs from the second date to the first. One year and two months lead from 1 May 2016
  // to 1 July 2017, a week and six days to 14 July, and 4:29:45 from 10:30:15 to 15:00. The week
  // is taken out first, so day is 6 and not 13.
  EXPECT_EQ(dc::componentsWithOffsetFromDate(date, shanghai(2016, 5, 1, 10, 30, 15)),
            (base::DateComponents{.year = 1, .month = 2, .day = 6, .hour = 4, .minute = 29, .second = 45, .weekOfYear = 1}));
  // An earlier first date makes the parts negative: midnight on 13 July is one day and 15 hours
  // before.
  EXPECT_EQ(dc::componentsWithOffsetFromDate(shanghai(2017, 7, 13), date).day, -1);
}

TEST_F(NSDateCategoryTest, DayTestsFollowTheCalendarDay) {
  EXPECT_TRUE(dc::isEqualToDateIgnoringTime(shanghai(2017, 7, 14), shanghai(2017, 7, 14, 23, 59, 59)));
  EXPECT_FALSE(dc::isEqualToDateIgnoringTime(shanghai(2017, 7, 14, 23, 59, 59), shanghai(2017, 7, 15)));
  EXPECT_FALSE(dc::isEqualToDateIgnoringTime(shanghai(2016, 7, 14), shanghai(2017, 7, 14)));
  const Date nan(std::numeric_limits<double>::quiet_NaN());
  // NaN has no calendar day, so it does not even share one with itself.
  EXPECT_FALSE(dc::isEqualToDateIgnoringTime(nan, nan));

  EXPECT_TRUE(dc::isTomorrow(shanghai(2017, 7, 15)));
  EXPECT_TRUE(dc::isTomorrow(shanghai(2017, 7, 15, 23, 59)));
  EXPECT_FALSE(dc::isTomorrow(shanghai(2017, 7, 14, 23, 59)));
  EXPECT_TRUE(dc::isYesterday(shanghai(2017, 7, 13, 0, 0)));
  EXPECT_FALSE(dc::isYesterday(shanghai(2017, 7, 12, 23, 59)));

  testing_support::RegionScope newYork("America/New_York");
  EXPECT_FALSE(dc::isEqualToDateIgnoringTime(shanghai(2017, 7, 14, 11), shanghai(2017, 7, 14, 13)))
      << "23:00 and 01:00 of two days in New York";
}

TEST_F(NSDateCategoryTest, WeekMonthAndYearTests) {
  // Chinese weeks run Monday to Sunday: now is in the week of 10 to 16 July.
  EXPECT_TRUE(dc::isThisWeek(shanghai(2017, 7, 10)));
  // The two Sundays show where the week starts: with weeks from Sunday, 16 July would fall outside
  // this week and 9 July inside it.
  EXPECT_TRUE(dc::isThisWeek(shanghai(2017, 7, 16, 23, 59)));
  EXPECT_FALSE(dc::isThisWeek(shanghai(2017, 7, 9, 23, 59)));
  EXPECT_TRUE(dc::isNextWeek(shanghai(2017, 7, 18)));
  EXPECT_TRUE(dc::isLastWeek(shanghai(2017, 7, 7)));
  EXPECT_FALSE(dc::isLastWeek(shanghai(2017, 7, 12)));

  const Date aYearBefore = shanghai(2016, 7, 15);
  // Makes sure the premise holds, that both dates have the same week number, before the next check
  // relies on the year to tell them apart.
  ASSERT_EQ(dc::week(aYearBefore), dc::week(Date::now()));
  EXPECT_FALSE(dc::isSameWeekAsDate(aYearBefore, Date::now())) << "the same week number a year apart";

  EXPECT_TRUE(dc::isThisMonth(shanghai(2017, 7, 1)));
  EXPECT_FALSE(dc::isThisMonth(shanghai(2016, 7, 14)));
  EXPECT_TRUE(dc::isSameMonthAsDate(shanghai(2017, 7, 31, 23), shanghai(2017, 7, 1)));
  EXPECT_TRUE(dc::isThisYear(shanghai(2017, 1, 1)));
  EXPECT_FALSE(dc::isThisYear(shanghai(2016, 12, 31, 23, 59)));
  EXPECT_TRUE(dc::isSameYearAsDate(shanghai(2016, 1, 1), shanghai(2016, 12, 31)));
  // The last day of 2018 still counts as next year, and the first day of 2019 no longer does.
  EXPECT_TRUE(dc::isNextYear(shanghai(2018, 12, 31)));
  EXPECT_FALSE(dc::isNextYear(shanghai(2019, 1, 1)));
  EXPECT_TRUE(dc::isLastYear(shanghai(2016, 1, 1)));
  EXPECT_FALSE(dc::isLastYear(shanghai(2017, 1, 1)));
}

// Equal dates are neither earlier nor later, so now itself is neither past nor future. That can be
// checked because the clock does not move between the calls.
TEST_F(NSDateCategoryTest, OrderTestsAreStrict) {
  const Date now = Date::now();
  EXPECT_TRUE(dc::isEarlierThanDate(now, now.addingTimeInterval(0.001)));
  EXPECT_FALSE(dc::isEarlierThanDate(now, now));
  EXPECT_TRUE(dc::isLaterThanDate(now.addingTimeInterval(0.001), now));
  EXPECT_FALSE(dc::isLaterThanDate(now, now));
  EXPECT_TRUE(dc::isInFuture(now.addingTimeInterval(1)));
  EXPECT_TRUE(dc::isInPast(now.addingTimeInterval(-1)));
  EXPECT_FALSE(dc::isInFuture(now));
  EXPECT_FALSE(dc::isInPast(now));
}

TEST_F(NSDateCategoryTest, WeekendsAreSaturdayAndSunday) {
  const struct {
    int day;
    bool weekend;
  } cases[] = {{8, true}, {9, true}, {10, false}, {14, false}};  // Saturday 8 July 2017 onwards
  for (const auto& c : cases) {
    // The weekend test takes the last minute of the day and the workday test its first, so a day
    // cut at the wrong hour would show at one end or the other.
    EXPECT_EQ(dc::isTypicallyWeekend(shanghai(2017, 7, c.day, 23, 59)), c.weekend) << c.day;
    EXPECT_EQ(dc::isTypicallyWorkday(shanghai(2017, 7, c.day, 0, 0)), !c.weekend) << c.day;
  }
}

// Weekdays count from Sunday as 1, which makes Tuesday 3. The 11th is the second Tuesday, since
// days 8 to 14 hold the second of each weekday. Week 29 is one more than the ISO number, because 1
// January 2017, a Sunday, already makes up week 1.
TEST_F(NSDateCategoryTest, PartsOfADate) {
  const Date secondTuesday = shanghai(2017, 7, 11, 8, 9, 10);
  EXPECT_EQ(dc::year(secondTuesday), 2017);
  EXPECT_EQ(dc::month(secondTuesday), 7);
  EXPECT_EQ(dc::day(secondTuesday), 11);
  EXPECT_EQ(dc::hour(secondTuesday), 8);
  EXPECT_EQ(dc::minute(secondTuesday), 9);
  EXPECT_EQ(dc::seconds(secondTuesday), 10);
  EXPECT_EQ(dc::weekday(secondTuesday), 3);
  EXPECT_EQ(dc::nthWeekday(secondTuesday), 2);
  EXPECT_EQ(dc::week(secondTuesday), 29);
  EXPECT_EQ(dc::hour(Date(std::numeric_limits<double>::quiet_NaN())), 0);

  // The same instant is 20:09 on 10 July in New York, so both the hour and the day change with the
  // region.
  testing_support::RegionScope newYork("America/New_York");
  EXPECT_EQ(dc::hour(secondTuesday), 20);
  EXPECT_EQ(dc::day(secondTuesday), 10);
}

// Half an hour is added to now and the hour of the result is taken: 10:29:59 becomes 10:59:59 and
// gives 10, 10:30 gives 11, and 23:30 passes midnight and gives 0.
TEST_F(NSDateCategoryTest, NearestHourIsNowsHourHalfAnHourOnWhateverTheDate) {
  // The moments must stay in rising order, because setNow refuses to turn the clock back.
  const struct {
    Date now;
    std::int64_t hour;
  } cases[] = {
      {shanghai(2017, 7, 15, 10, 29, 59), 10},
      {shanghai(2017, 7, 15, 10, 30), 11},
      {shanghai(2017, 7, 15, 23, 30), 0},
  };
  for (const auto& c : cases) {
    setNow(c.now);
    // The date passed is 05:50 and would round to 6, so results of 10, 11 and 0 can only come from
    // the clock.
    EXPECT_EQ(dc::nearestHour(shanghai(2001, 1, 1, 5, 50)), c.hour);
  }
}

}  // namespace
