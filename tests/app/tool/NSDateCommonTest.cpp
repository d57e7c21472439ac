/*
 * Pins down the day arithmetic, cutting, naming and text output of the NSDateCommon functions,
 * along with the reading side in NSStringDateCommon. The fixture sets zone, language and time
 * first, so functions that look at the device's zone or at the current time answer alike on each
 * machine. Tests build their expected dates through commonIn, which names its zone outright, and
 * open a nested RegionScope or ManualClockScope where a second zone or time is needed. A NaN date
 * serves as the one no calendar can handle.
 */
#include "Tool/NSDateCommon.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "Tool/NSStringDateCommon.h"
#include "base/Calendar.h"
#include "base/Date.h"
#include "support/ManualClockScope.h"
#include "support/RegionScope.h"
#include "support/Sandbox.h"
#include "support/DatePrinting.h"

using base::Date;
namespace common = NSDateCommon;

namespace {

// The calendar carries the zone it is given, so the result does not depend on the RegionScope in
// force. Its answer is dereferenced unchecked, so callers must pass components that name a real
// date.
Date commonIn(const char* zone, int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return *base::Calendar("zh_CN", zone).dateFromComponents(
      {.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second});
}

Date commonShanghai(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return commonIn("Asia/Shanghai", year, month, day, hour, minute, second);
}

const Date kNaN(std::numeric_limits<double>::quiet_NaN());

// Friday 2017-07-14 15:00 in Shanghai.
struct NSDateCommonTest : ::testing::Test {
  // Members are built top to bottom and torn down in reverse, so the clock goes first and the
  // sandbox last. The clock's start comes from commonShanghai, which names its zone, and so does
  // not lean on the region above it.
  testing_support::Sandbox sandbox;
  testing_support::RegionScope region{"Asia/Shanghai", "zh_CN"};
  testing_support::ManualClockScope clock{commonShanghai(2017, 7, 14, 15).timeIntervalSince1970()};

  void setNow(Date now) {
    ASSERT_GE(now, Date::now());
    clock.advance(now.timeIntervalSince(Date::now()));
  }
};

// The bound itself still counts as seconds: 140000000000 is kept as it is, while 140000000001 is
// divided by 1000 and becomes 140000000.001. Zero and negative stamps lie under the bound and stay
// seconds.
TEST_F(NSDateCommonTest, TimeStampsAboveTheBoundAreMilliseconds) {
  const struct {
    double stamp;
    Date date;
  } cases[] = {
      {0, Date(0)},
      {-5, Date(-5)},
      {1500000000, Date(1500000000)},
      {1500000000123, Date(1500000000.123)},
      {140000000000, Date(140000000000)},
      {140000000001, Date(140000000.001)},
  };
  for (const auto& c : cases) EXPECT_EQ(common::dateWithTimeStamp(c.stamp), c.date) << std::fixed << c.stamp;
}

TEST_F(NSDateCommonTest, TimestampTextIsMillisecondsWithoutDecimals) {
  EXPECT_EQ(common::timestamp(Date(1500000000.123)), "1500000000123");
  EXPECT_EQ(common::timestamp(Date(1500000000)), "1500000000000");
  EXPECT_EQ(common::timestamp(Date(0)), "0");
}

// The day is seconds plus offset, divided by 86400. For 1500015600 in Shanghai 28800 is added, and
// 1500044400 / 86400 gives 17361. For -28801 the sum is -1, which truncates to 0, so a time late
// on the last day of 1969 shares day 0 with 1 January 1970.
TEST_F(NSDateCommonTest, LocalDayNumbersAddTheZonesOffsetAndTruncateTowardZero) {
  const struct {
    double seconds;
    std::int32_t day;
  } cases[] = {
      {0, 0},
      {57599, 0},            // 1970-01-01 23:59:59 in Shanghai
      {57600, 1},            // 1970-01-02 00:00
      {1500015600, 17361},   // 2017-07-14 15:00
      {-28801, 0},           // 1969-12-31 23:59:59 is still day 0: truncated toward zero
      {-115200, -1},         // 1969-12-31 00:00
  };
  for (const auto& c : cases) EXPECT_EQ(common::dayIndexSince1970(Date(c.seconds)), c.day) << c.seconds;

  // The inner scope changes the zone for the calls below it. The offset becomes -14400, which
  // leaves 1500015600 on day 17361 but takes 1500000000 back over midnight to 17360.
  testing_support::RegionScope newYork("America/New_York");
  EXPECT_EQ(common::dayIndexSince1970(Date(1500015600)), 17361) << "03:00 of the same day in New York";
  EXPECT_EQ(common::dayIndexSince1970(Date(1500000000)), 17360) << "22:40 of the day before in New York";
}

TEST_F(NSDateCommonTest, DayIndexCountsCalendarDaysEvenAcrossDaylightSaving) {
  testing_support::RegionScope newYork("America/New_York");
  const auto ny = [](int month, int day, int hour) { return commonIn("America/New_York", 2017, month, day, hour); };
  // The first argument is measured from the second. These two are one hour apart, yet midnight
  // lies between them, so dividing the elapsed seconds by 86400 would give 0 instead of 1.
  EXPECT_EQ(common::dayIndexSinceDate(ny(3, 13, 0), ny(3, 12, 23)), 1) << "a day of 23 hours";
  EXPECT_EQ(common::dayIndexSinceDate(ny(11, 6, 0), ny(11, 5, 0)), 1) << "a day of 25 hours";
  // Only 60 hours lie between these, since one was skipped on 12 March, but three midnights were
  // crossed. The earlier date comes first, so the count is negative.
  EXPECT_EQ(common::dayIndexSinceDate(ny(3, 11, 12), ny(3, 14, 1)), -3);
  EXPECT_EQ(common::dayIndexSinceDate(ny(3, 11, 23), ny(3, 11, 0)), 0);
}

// Now is 15:00 on the 14th, so 23:59 on the 13th is about fifteen hours back and already -1, while
// midnight of the 15th is nine hours ahead and already 1.
TEST_F(NSDateCommonTest, DayIndexSinceNow) {
  const struct {
    Date date;
    std::int32_t index;
  } cases[] = {
      {commonShanghai(2017, 7, 13, 23, 59), -1},
      {commonShanghai(2017, 7, 14, 0, 1), 0},
      {commonShanghai(2017, 7, 14, 23, 59), 0},
      {commonShanghai(2017, 7, 15, 0, 0), 1},
      {commonShanghai(2017, 7, 7, 12, 0), -7},
  };
  for (const auto& c : cases) EXPECT_EQ(common::dayIndexSinceNow(c.date), c.index) << c.index;
}

TEST_F(NSDateCommonTest, DatesCutToTheDayTheHourOrTheClock) {
  EXPECT_EQ(common::dateAccurateToDay(commonShanghai(2017, 7, 14, 15, 42, 10)), commonShanghai(2017, 7, 14));
  EXPECT_EQ(common::dateAccurateToHour(commonShanghai(2017, 7, 14, 15, 42, 10)), commonShanghai(2017, 7, 14, 15));
  // Hour and minute are moved onto 1 January 2014 and the seconds dropped, which makes times of
  // different days comparable: 14:37:52 becomes 14:37, and 00:00:59 becomes midnight.
  EXPECT_EQ(common::dateRemoveYMD(commonShanghai(2016, 3, 5, 14, 37, 52)), commonShanghai(2014, 1, 1, 14, 37));
  EXPECT_EQ(common::dateRemoveYMD(commonShanghai(2020, 12, 31, 0, 0, 59)), commonShanghai(2014, 1, 1));
}

TEST_F(NSDateCommonTest, ChangeZoneAddsTheOffsetAtThatInstant) {
  const Date date(1500000000);
  EXPECT_EQ(common::changeZone(date), Date(1500000000 + 8 * 3600));
  testing_support::RegionScope newYork("America/New_York");
  EXPECT_EQ(common::changeZone(date), Date(1500000000 - 4 * 3600));
  // The clock still reads July here, so an offset taken from now would be -4 hours. The expected
  // -5 shows that the given date's own offset is used.
  EXPECT_EQ(common::changeZone(Date(1484481600)), Date(1484481600 - 5 * 3600)) << "January: no daylight saving";
}

// Born at 20:00 on 15 June, yet 16 is already reached at 00:01 on that day in 2016: the calendar
// day decides, not the hour of birth.
TEST_F(NSDateCommonTest, AgeTakesAYearOffBeforeTheAnniversary) {
  const Date born = commonShanghai(2000, 6, 15, 20);
  const struct {
    Date now;
    std::int64_t age;
  } cases[] = {
      {commonShanghai(2016, 5, 20), 15},
      {commonShanghai(2016, 6, 14, 23, 59), 15},
      {commonShanghai(2016, 6, 15, 0, 1), 16},
      {commonShanghai(2016, 7, 1), 16},
  };
  EXPECT_EQ(common::age(born), 17);
  for (const auto& c : cases) {
    // These times lie before the fixture's July 2017, so each case starts a clock of its own,
    // which lasts for one turn of the loop.
    testing_support::ManualClockScope at(c.now.timeIntervalSince1970());
    EXPECT_EQ(common::age(born), c.age) << c.age;
  }
  EXPECT_EQ(common::age(std::nullopt), 0);
  EXPECT_EQ(common::age(kNaN), 0);
}

TEST_F(NSDateCommonTest, SameDayTestsUseTheDevicesZone) {
  EXPECT_TRUE(common::isToday(commonShanghai(2017, 7, 14)));
  EXPECT_TRUE(common::isToday(commonShanghai(2017, 7, 14, 23, 59, 59)));
  EXPECT_FALSE(common::isToday(commonShanghai(2017, 7, 15)));
  EXPECT_FALSE(common::isToday(commonShanghai(2016, 7, 14, 15)));
  EXPECT_TRUE(common::isSameDayWithDate(commonShanghai(2017, 7, 1), commonShanghai(2017, 7, 1, 23)));
  EXPECT_FALSE(common::isSameDayWithDate(commonShanghai(2017, 7, 1), commonShanghai(2017, 8, 1)));

  // 11:00 and 13:00 in Shanghai are 23:00 on the 13th and 01:00 on the 14th in New York, so the
  // pair falls on one day in the first zone and on two in the second.
  testing_support::RegionScope newYork("America/New_York");
  EXPECT_FALSE(common::isToday(commonShanghai(2017, 7, 14, 11))) << "23:00 of the day before in New York";
  EXPECT_FALSE(common::isSameDayWithDate(commonShanghai(2017, 7, 14, 11), commonShanghai(2017, 7, 14, 13)));
}

TEST_F(NSDateCommonTest, WeekdayAndMonthNames) {
  const struct {
    int day;
    const char* name;
  } weekdays[] = {{9, "星期日"}, {10, "星期一"}, {11, "星期二"}, {12, "星期三"}, {13, "星期四"}, {14, "星期五"}, {15, "星期六"}};
  for (const auto& c : weekdays) EXPECT_EQ(common::weekDayString(commonShanghai(2017, 7, c.day, 12)), c.name) << c.day;
  EXPECT_EQ(common::monthString(commonShanghai(2017, 1, 1)), "一月");
  EXPECT_EQ(common::monthString(commonShanghai(2017, 10, 31, 23, 59)), "十月");
  EXPECT_EQ(common::monthString(commonShanghai(2017, 12, 31)), "十二月");

  // Weekdays count from Sunday as 1, and 9 July 2017 was a Sunday.
  const base::DateComponents all = common::allDateComponent(commonShanghai(2017, 7, 9, 8, 7, 6));
  EXPECT_EQ(all, (base::DateComponents{.year = 2017, .month = 7, .day = 9, .hour = 8, .minute = 7, .second = 6, .weekday = 1}));
}

TEST_F(NSDateCommonTest, TextsWithFixedPatternsAndBack) {
  const Date date = commonShanghai(2017, 7, 14, 9, 5, 7);
  EXPECT_EQ(common::string(date), "2017-07-14 09:05:07");
  EXPECT_EQ(common::stringWithDateFormat(date, "EEEE ah:mm"), "星期五 上午9:05");
  EXPECT_EQ(common::stringWithDateFormat(date, "yyyy-MM-dd"), "2017-07-14");

  EXPECT_EQ(NSStringDateCommon::date("2017-07-14 09:05:07"), date);
  EXPECT_EQ(NSStringDateCommon::dateWithDateFormat("2017-07-14", "yyyy-MM-dd"), commonShanghai(2017, 7, 14));
  EXPECT_EQ(NSStringDateCommon::dateWithDateFormat("14/07/2017 09:05", "dd/MM/yyyy HH:mm"), commonShanghai(2017, 7, 14, 9, 5));
  // Reading is strict: other separators, a missing time, trailing text and a day that does not
  // exist, such as 30 February, give no date rather than a nearby one.
  const char* unreadable[] = {"2017/07/14 09:05:07", "2017-02-30 00:00:00", "2017-07-14", "", "2017-07-14 09:05:07 trailing"};
  for (const char* text : unreadable) EXPECT_EQ(NSStringDateCommon::date(text), std::nullopt) << text;

  testing_support::RegionScope newYork("America/New_York", "en_US");
  // The text names no zone, so the same characters now mean 09:05:07 in New York, another instant
  // than before.
  EXPECT_EQ(NSStringDateCommon::date("2017-07-14 09:05:07"), commonIn("America/New_York", 2017, 7, 14, 9, 5, 7));
  // 09:05 on Friday in Shanghai is 21:05 on Thursday in New York.
  EXPECT_EQ(common::stringWithDateFormat(date, "EEEE"), "Thursday");
}

TEST_F(NSDateCommonTest, GuardedOperationsLogOnceAndGiveTheirNeutralValue) {
  // The second case calls dayIndexSinceNow but expects the name dayIndexSinceDate: the failure is
  // logged under the function that guards the work.
  const struct {
    const char* name;
    std::function<bool()> neutral;
  } cases[] = {
      {"dayIndexSinceDate", [] { return common::dayIndexSinceDate(kNaN, Date::now()) == 0; }},
      {"dayIndexSinceDate", [] { return common::dayIndexSinceNow(kNaN) == 0; }},
      {"dateAccurateToDay", [] { return !common::dateAccurateToDay(kNaN); }},
      {"dateAccurateToHour", [] { return !common::dateAccurateToHour(kNaN); }},
      {"dateRemoveYMD", [] { return !common::dateRemoveYMD(kNaN); }},
      {"isSameDayWithDate", [] { return !common::isSameDayWithDate(Date::now(), kNaN); }},
  };
  for (const auto& c : cases) {
    // Capture opens before the call and closes before the log is searched, so the log holds just
    // what this one call wrote.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(c.neutral()) << c.name;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.name), std::string::npos) << log;
    EXPECT_NE(log.find(" [Line "), std::string::npos) << log;
    EXPECT_NE(log.find("] exception:\n"), std::string::npos) << log;
    // The second search starts one character past the first match, so a hit means that another
    // entry was written.
    EXPECT_EQ(log.find("exception:", log.find("exception:") + 1), std::string::npos) << "one entry: " << log;
  }
}

TEST_F(NSDateCommonTest, NamesOfAnUnreadableDateAreEmptyWithoutALog) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(common::weekDayString(kNaN), "");
  EXPECT_EQ(common::monthString(kNaN), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
