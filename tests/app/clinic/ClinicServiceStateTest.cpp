/*
 * Checks the readers that turn the server's loosely typed JSON into clinic data: the state numbers
 * and their labels, the circle count and the banner list. Each case passes literal values straight
 * to static functions and compares the result, with no fixture, server or screen, so the tests
 * share nothing and may run in any order. Unusable input is expected to end as 0, as no state or
 * as a dropped row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicServiceState.h"
#include "Clinic/TopImageModel.h"
#include "base/Value.h"

namespace {

// Out-of-range numbers read 0 instead of wrapping: 4294967297 is 2^32 + 1, which a plain narrowing
// cast would turn into 1. Text gives its leading number, so "4abc" is 4, and fractions drop toward
// zero, so -1.5 is -1.
TEST(ClinicServiceStateTest, ValuesAreReadAsThirtyTwoBitNumbersThatNeverWrap) {
  const struct {
    base::Value value;
    std::int32_t read;
  } cases[] = {
      {2, 2},
      {-1, -1},
      {"2", 2},
      {"-2", -2},
      {" 3", 3},
      {"4abc", 4},
      {1.9, 1},
      {-1.5, -1},
      {true, 1},
      {nullptr, 0},
      {"abc", 0},
      {"", 0},
      {1e30, 0},
      {-1e30, 0},
      {2147483647, 2147483647},
      {2147483648LL, 0},
      {-2147483649LL, 0},
      {4294967297ULL, 0},
      {"4294967297", 0},
      {"99999999999999999999999", 0},
      {base::Value::array({1}), 0},
      {base::Value{{"value", 1}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(ClinicServiceState::number(c.value), c.read);
  }
}

TEST(ClinicServiceStateTest, AStateIsReadFromAnObjectOnly) {
  const auto state = ClinicServiceState::from(
      {{"dati", "1"}, {"yuyue", 2}, {"phone", "x"}, {"iszj", "1"}, {"isjob", 1}, {"isdoctor", "12"}});
  ASSERT_TRUE(state);
  EXPECT_EQ(state->dati, 1);
  EXPECT_EQ(state->yuyue, 2);
  EXPECT_EQ(state->phone, 0);
  EXPECT_EQ(state->family, 0) << "missing reads 0: under review for the family doctor";
  EXPECT_TRUE(state->iszj);
  EXPECT_EQ(state->isjob, "1");
  EXPECT_EQ(state->isdoctor, "12");
  // Null, text, a list and a number give no state at all, which differs from a state whose fields
  // all read 0.
  for (const base::Value& data : {base::Value(), base::Value("data"), base::Value::array(), base::Value(3)})
    EXPECT_FALSE(ClinicServiceState::from(data)) << data.dump();
}

// The same number means different things per service: 1 is open for dati and family but under
// review for yuyue and phone. Unlisted values such as 7 and -3 fall to "未开通", except for family,
// where they fall to "不可开通".
TEST(ClinicServiceStateTest, MyClinicsLabelsByServiceAndValue) {
  const struct {
    std::int32_t value;
    const char* dati;
    const char* yuyue;
    const char* phone;
    const char* family;
  } cases[] = {
      {1, "已开通", "审核中", "审核中", "已开通"},
      {2, "未开通", "已开通", "已开通", "审核不通过"},
      {3, "未开通", "审核不通过", "审核不通过", "不可开通"},
      {4, "未开通", "已开通", "未开通", "不可开通"},
      {0, "未开通", "未开通", "未开通", "审核中"},
      {5, "未开通", "未开通", "未开通", "未开通"},
      {-1, "不可开通", "不可开通", "不可开通", "不可开通"},
      {-2, "不可开通", "不可开通", "不可开通", "不可开通"},
      {7, "未开通", "未开通", "未开通", "不可开通"},
      {-3, "未开通", "未开通", "未开通", "不可开通"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_STREQ(ClinicServiceState::datiLabel(c.value), c.dati);
    EXPECT_STREQ(ClinicServiceState::yuyueLabel(c.value), c.yuyue);
    EXPECT_STREQ(ClinicServiceState::phoneLabel(c.value), c.phone);
    EXPECT_STREQ(ClinicServiceState::familyLabel(c.value), c.family);
  }
}

TEST(ClinicServiceStateTest, TheCircleCountAddsBothCirclesWithoutOverflow) {
  // The counters as the circle's reply fills them from its `message`.
  auto count = [](const base::Value& reply) {
    return ClinicApi::circleUnreadFrom(base::kv::from<messageMode>(base::member(reply, "message")));
  };
  EXPECT_EQ(count({{"message", {{"sunread", 70}, {"nunread", "45"}}}}), 115);
  // Twice the largest 32-bit number is 4294967294, so the sum has to be made in a wider type.
  EXPECT_EQ(count({{"message", {{"sunread", 2147483647}, {"nunread", 2147483647}}}}), 4294967294LL);
  EXPECT_EQ(count({{"message", "12"}}), 0);
  EXPECT_EQ(count(base::Value::object()), 0);
}

// The entry 5 is no object and is dropped, leaving one banner. The time joins with "&" because the
// address already has a query.
TEST(ClinicServiceStateTest, ABannerAddressCarriesTheMomentItsListWasLoaded) {
  const auto banners = ClinicApi::bannersFrom(
      base::Value::array({{{"url", "http://pages.example/a?id=1"}, {"type", "2"}}, 5}), 1741915800.25);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].htmlUrl, "http://pages.example/a?id=1&time=1741915800.250000");
  EXPECT_EQ(banners[0].type, 2);
}

}  // namespace
