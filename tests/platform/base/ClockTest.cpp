/*
 * Checks that parseStartTime turns a local date and time, or plain seconds, into seconds since
 * 1970 and gives nothing for other text, and that a RealClock runs on from its given start. The
 * parsing tests set the region first, since the zone decides the result.
 */
#include "base/Clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/RegionScope.h"

namespace {

using base::RealClock;

// "2025-03-14 09:30" in Shanghai is 01:30 UTC, hence 1741915800; 29 February is taken in 2024 but
// refused in 2025.
TEST(ClockTest, AStartTimeIsReadInTheProcesssTimeZoneOrAsSecondsSince1970) {
  testing_support::RegionScope region("Asia/Shanghai");
  struct Case {
    const char* text;
    std::optional<double> seconds;
  } cases[] = {
      {"2025-03-14 09:30", 1741915800},
      {"2025-03-14T09:30:15", 1741915815},
      {"2024-02-29 00:00", 1709136000},
      {"1741915800", 1741915800},
      {"0", 0},
      {"2025-02-29 10:00", std::nullopt},
      {"2025-13-01 10:00", std::nullopt},
      {"2025-03-14 24:00", std::nullopt},
      {"2025-03-14 09:60", std::nullopt},
      {"2025-3-14 09:30", std::nullopt},
      {"2025-03-14  9:30", std::nullopt},
      {"2025-03-14 09:30Z", std::nullopt},
      {"-1741915800", std::nullopt},
      {"tomorrow", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RealClock::parseStartTime(c.text), c.seconds) << c.text;
}

TEST(ClockTest, LocalTimesFollowTheZoneAcrossDaylightSaving) {
  testing_support::RegionScope region("Europe/Berlin");
  EXPECT_EQ(RealClock::parseStartTime("2025-01-15 12:00"), 1736938800) << "winter, UTC+1";
  EXPECT_EQ(RealClock::parseStartTime("2025-07-15 12:00"), 1752573600) << "summer, UTC+2";
}

// Five seconds leave room for a slow run, and the later reading may equal the first.
TEST(ClockTest, AStartedClockRunsOnFromItsStart) {
  RealClock clock(1741915800);
  const double first = clock.wallNow();
  EXPECT_GE(first, 1741915800);
  EXPECT_LT(first, 1741915800 + 5);
  EXPECT_GE(clock.wallNow(), first) << "it keeps running";
}

}  // namespace
