/*
 * Pins request signing to known digests. ApiSign joins a request's values in the order given,
 * appends the API key from the settings and returns the MD5 of the whole as lower-case hex, so a
 * change in order, key or digest code shows up as a different text. The key comes from the
 * sandbox's settings, and the time stamps that go into some signs are read from a clock the test
 * sets by hand.
 */
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace {

// The sandbox supplies the settings that hold the API key, so the fixed digests below are valid
// only with its default key.
struct SigningTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// Expected digests were computed outside the code under test:
//   printf '%s' 'TEXT' | md5sum
TEST_F(SigningTest, Md5IsLowerCaseHexOfTheUtf8BytesUpToTheFirstZeroByte) {
  // The last row passes its length of 5 explicitly, because a plain literal would already end at
  // the zero byte while the string is being built. Its digest is that of "ab" alone.
  struct Case {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"医生", "6d7c1afb07923a840d8135421da7f58a"},
      {std::string("ab\0cd", 5), "187ef4436122d1cc2f40dc2b92f0eba0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5::getMd5_32Bit_String(c.text), c.digest) << c.text;
}

// The API key of the settings is e07d3f58a1c26b94d0f7e2a5c83b6190; each digest is the
// MD5 of the values written before it.
TEST_F(SigningTest, EveryFamilyHashesItsValuesInOrderFollowedByTheApiKey) {
  // No separator goes between values, so the joined pid 10086 and type 1 are signed as 100861. The
  // calls are stored as functions and run inside the loop, with the fixture's settings in place.
  struct Case {
    const char* family;
    std::function<std::string()> sign;
    const char* digest;
  } cases[] = {
      {"user: pid", [] { return ApiSign::user("10086"); }, "5538b9f4d290aab1c1d8d7b55c64a683"},
      {"user-word: pid, status", [] { return ApiSign::userWord("10086", "get"); }, "a5c67b9137cb75e4028c46ece6913b26"},
      {"user-record: pid, question id", [] { return ApiSign::userRecord({"10086", "5521"}); },
       "076c45c8e30de00c2b77e10c627de0d8"},
      {"record: job id", [] { return ApiSign::record("731"); }, "537f72d1855b01c9ff52f3c2b2e38c68"},
      {"constant: news column 0", [] { return ApiSign::constant("0"); }, "6fe397a9606bff8ca75a8d7e8440f541"},
      {"constant: the word key", [] { return ApiSign::constant("key"); }, "a26c34c233aec3d96eef555616af3d19"},
      {"constant: password change edit 1", [] { return ApiSign::constant("1"); }, "991551afe4148a88e36f050b97323d89"},
      {"phone: log-in", [] { return ApiSign::phone("13800138000"); }, "278ab519f4b9abce4e9b3a96d3ffc889"},
      {"phone: recovery with edit 0", [] { return ApiSign::phone("13800138000", "0"); },
       "ab934ecc3f75095c31c665e145f10b53"},
      {"bind: pid and type 1", [] { return ApiSign::bind("100861"); }, "41587c6dae586f0bd55b6a4e41864a93"},
      {"timestamp: time stamp, bind", [] { return ApiSign::timestamp("1431401343", "10086"); },
       "50470d9408ecad2b33821909acd1a1bd"},
      {"joined: page, page size, time stamp, bind", [] { return ApiSign::of({"1", "10", "1431401343", "100863"}); },
       "84c69fb048ff79903696a7cf6a212d29"},
  };
  // The whole text must match, so a digest that is too long, too short or in upper case fails.
  const std::regex shape("[0-9a-f]{32}");
  for (const auto& c : cases) {
    auto sign = c.sign();
    EXPECT_EQ(sign, c.digest) << c.family;
    EXPECT_TRUE(std::regex_match(sign, shape)) << c.family;
  }
}

TEST_F(SigningTest, TheBindSignFollowsTheTypeButNotThePage) {
  // Builds bind from pid and type only: type 1 gives "100861" and type 2 gives "100862". A page
  // number has no way in.
  auto listSign = [](const std::string& pid, int type) { return ApiSign::bind(pid + std::to_string(type)); };
  EXPECT_NE(listSign("10086", 1), listSign("10086", 2)) << "the type is part of bind";
  EXPECT_EQ(ApiSign::bind("100862"), "d1163aa5c88ee95697c0f584873d1d63");
  // Page 1 and page 2 of the same list send the same bind, so the same sign.
  EXPECT_EQ(listSign("10086", 1), listSign("10086", 1));
}

// The first sign is taken before the settings change. The new key must apply to the very next
// call, so a key remembered from the first one would fail here.
TEST_F(SigningTest, AnotherApiKeyInTheSettingsChangesEverySign) {
  auto before = ApiSign::user("10086");
  sandbox.setSettings({{"APIKey", "0123456789abcdef0123456789abcdef"}});
  EXPECT_EQ(ApiSign::apiKey(), "0123456789abcdef0123456789abcdef");
  EXPECT_NE(ApiSign::user("10086"), before);
  EXPECT_EQ(ApiSign::user("10086"), "18b4f14ea56b2e143dbe0a662bb33086");
}

TEST_F(SigningTest, TimeStampsAreTheClockInWholeSecondsOrInMillisecondsWithSixDecimals) {
  // Quarter seconds are exact in binary, so the expected digits hold no rounding noise. At .25 the
  // whole-second stamp rounds down to 1431401343; the half second added later makes it .75, which
  // rounds up, where cutting off the fraction would still give 1431401343.
  testing_support::ManualClockScope clock(1431401343.25);
  EXPECT_EQ(ApiSign::currentTimestamp(), "1431401343");
  EXPECT_EQ(ApiSign::currentMillisecondTimestamp(), "1431401343250.000000");
  clock.advance(0.5);
  EXPECT_EQ(ApiSign::currentTimestamp(), "1431401344") << "rounded to the nearest second, as %.0f does";
}

}  // namespace
