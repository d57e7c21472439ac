/*
 * Checks that calendars and formatters built without a zone use the default set through TimeZone,
 * and that offsets from UTC follow daylight saving. The default outlives a single test, so the
 * fixture saves it first and puts it back afterwards. Two fixed instants, one in winter and one in
 * summer, are the dates the zones are tried on.
 */
#include "base/TimeZone.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/Calendar.h"
#include "base/DateFormatter.h"
#include "support/Sandbox.h"

using base::Date;
using base::TimeZone;

namespace {

struct TimeZoneTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // Read while the fixture is built, before a test body can change the default; the destructor
  // restores it even when a failed ASSERT ends the test early.
  std::string saved = TimeZone::defaultIdentifier();
  ~TimeZoneTest() override { TimeZone::setDefault(saved); }
};

const Date kWinterNoonUtc(1484481600.0);  // 2017-01-15 12:00 UTC
const Date kSummerNoonUtc(1500120000.0);  // 2017-07-15 12:00 UTC

TEST_F(TimeZoneTest, TheDefaultZoneIsWhatCalendarsAndFormattersWithoutAZoneUse) {
  ASSERT_TRUE(TimeZone::setDefault("Asia/Shanghai"));
  EXPECT_EQ(TimeZone::defaultIdentifier(), "Asia/Shanghai");
  EXPECT_EQ(base::Calendar().components(kWinterNoonUtc).hour, 20);
  EXPECT_EQ(base::DateFormatter("HH:mm").stringFromDate(kWinterNoonUtc), "20:00");

  ASSERT_TRUE(TimeZone::setDefault("America/New_York"));
  EXPECT_EQ(base::Calendar().components(kWinterNoonUtc).hour, 7);
  // New York is at UTC-4 in July, so noon UTC reads 08:00; the January instant above, at UTC-5,
  // gives 7.
  EXPECT_EQ(base::DateFormatter("HH:mm").stringFromDate(kSummerNoonUtc), "08:00");
}

TEST_F(TimeZoneTest, UnknownOrEmptyZonesLeaveTheDefaultAlone) {
  ASSERT_TRUE(TimeZone::setDefault("Asia/Shanghai"));
  EXPECT_FALSE(TimeZone::setDefault("Nowhere/Atlantis"));
  EXPECT_FALSE(TimeZone::setDefault(""));
  EXPECT_EQ(TimeZone::defaultIdentifier(), "Asia/Shanghai");
}

TEST_F(TimeZoneTest, OffsetFromUtcIncludesDaylightSaving) {
  struct Case {
    const char* zone;
    Date date;
    // Seconds east of UTC, negative to the west; Kolkata's half hour makes 19800.
    double offset;
  } cases[] = {
      {"Asia/Shanghai", kWinterNoonUtc, 8 * 3600},     {"Asia/Shanghai", kSummerNoonUtc, 8 * 3600},
      {"America/New_York", kWinterNoonUtc, -5 * 3600}, {"America/New_York", kSummerNoonUtc, -4 * 3600},
      {"Asia/Kolkata", kWinterNoonUtc, 5.5 * 3600},    {"UTC", kSummerNoonUtc, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeZone::secondsFromGMT(c.date, c.zone), c.offset) << c.zone;

  ASSERT_TRUE(TimeZone::setDefault("America/New_York"));
  EXPECT_EQ(TimeZone::secondsFromGMT(kSummerNoonUtc), -4 * 3600) << "no identifier means the default zone";
}

TEST_F(TimeZoneTest, NoOffsetForUnknownZonesOrDatesThatAreNotFinite) {
  // The result is empty rather than 0, since 0 is a real offset, that of UTC.
  EXPECT_EQ(TimeZone::secondsFromGMT(kWinterNoonUtc, "Nowhere/Atlantis"), std::nullopt);
  EXPECT_EQ(TimeZone::secondsFromGMT(Date(std::numeric_limits<double>::quiet_NaN()), "UTC"), std::nullopt);
  EXPECT_EQ(TimeZone::secondsFromGMT(Date(std::numeric_limits<double>::infinity()), "UTC"), std::nullopt);
}

}  // namespace
