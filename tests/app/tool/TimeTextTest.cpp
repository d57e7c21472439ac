// The text of a conversation's time row, by the day the time falls on.

#include <gtest/gtest.h>

#include <limits>

#include "Tool/TimeText.h"
#include "base/Calendar.h"
#include "support/ManualClockScope.h"
#include "support/RegionScope.h"
#include "support/Sandbox.h"

namespace {

// Reads the parts as Shanghai wall-clock time whatever region is in force. The optional is
// dereferenced unchecked, so the parts must make a date the calendar can hold.
base::Date textShanghai(int year, int month, int day, int hour, int minute) {
  return *base::Calendar("zh_CN", "Asia/Shanghai")
              .dateFromComponents({.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
}

// Friday 2025-03-14 09:30 in Shanghai.
struct TimeTextTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // stringWithDate is given no zone or locale, so both are fixed here for the expected hours and
  // weekday names.
  testing_support::RegionScope region{"Asia/Shanghai", "zh_CN"};
  testing_support::ManualClockScope clock{textShanghai(2025, 3, 14, 9, 30).timeIntervalSince1970()};
};

// Calendar days decide, not elapsed hours: 23:59 on the 13th is under ten hours before now and is
// still yesterday. Weekday names reach back six days, to Saturday the 8th; one minute earlier, on
// the 7th, the date takes over, with month and day unpadded.
TEST_F(TimeTextTest, TodayYesterdayTheWeekOrTheDate) {
  const struct {
    base::Date date;
    const char* text;
  } cases[] = {
      {textShanghai(2025, 3, 14, 0, 0), "00:00"},
      {textShanghai(2025, 3, 14, 23, 59), "23:59"},
      {textShanghai(2025, 3, 13, 23, 59), "昨天 23:59"},
      {textShanghai(2025, 3, 13, 0, 0), "昨天 00:00"},
      {textShanghai(2025, 3, 12, 18, 5), "星期三 18:05"},
      {textShanghai(2025, 3, 8, 7, 0), "星期六 07:00"},
      {textShanghai(2025, 3, 7, 23, 59), "25-3-7 23:59"},
      {textShanghai(2024, 12, 31, 8, 0), "24-12-31 08:00"},
      // A server clock ahead of the phone's is no yesterday.
      {textShanghai(2025, 3, 15, 0, 1), "25-3-15 00:01"},
      {textShanghai(2025, 4, 1, 9, 0), "25-4-1 09:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeText::stringWithDate(c.date), c.text) << c.text;
}

// A missing date stands for the current instant, here the fixture's clock. NaN and infinity fit in
// a Date but not in a calendar, and must yield an empty text.
TEST_F(TimeTextTest, NoDateIsNowAndADateNoCalendarHoldsHasNoText) {
  EXPECT_EQ(TimeText::stringWithDate(std::nullopt), "09:30");
  EXPECT_EQ(TimeText::stringWithDate(base::Date(std::numeric_limits<double>::quiet_NaN())), "");
  EXPECT_EQ(TimeText::stringWithDate(base::Date(std::numeric_limits<double>::infinity())), "");
}

}  // namespace
