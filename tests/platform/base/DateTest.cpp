/*
 * Checks that Date takes its present time from the clock in force and that its arithmetic and
 * ordering follow seconds since 1970.
 */
#include "base/Date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "support/DatePrinting.h"

using base::Date;


namespace {

struct DateTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock{1514703900.0};
};

// The fixture's clock starts at 1514703900, so 2.5 seconds later the time is 1514703902.5.
TEST_F(DateTest, NowComesFromTheClockInForce) {
  EXPECT_EQ(Date::now(), Date(1514703900.0));
  clock.advance(2.5);
  EXPECT_EQ(Date::now().timeIntervalSince1970(), 1514703902.5);
}

// 90.25 is exact in binary, so adding it and taking it away gives back the very same Date.
TEST_F(DateTest, IntervalsAndArithmetic) {
  const Date start = Date::now();
  const Date later = start.addingTimeInterval(90.25);
  EXPECT_DOUBLE_EQ(later.timeIntervalSince(start), 90.25);
  EXPECT_DOUBLE_EQ(start.timeIntervalSince(later), -90.25);
  EXPECT_EQ(later.addingTimeInterval(-90.25), start);
  EXPECT_EQ(Date().timeIntervalSince1970(), 0.0);
}

TEST_F(DateTest, DatesOrderByTime) {
  const Date a(100.0);
  const Date b(100.5);
  EXPECT_LT(a, b);
  EXPECT_GT(b, a);
  EXPECT_LE(a, Date(100.0));
  EXPECT_NE(a, b);
  EXPECT_EQ(std::max(a, b), b);
}

}  // namespace
