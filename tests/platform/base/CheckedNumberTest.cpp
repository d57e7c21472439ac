/*
 * Checks how checkedNumber turns text, doubles, integers and Values into a number of the asked
 * type, or into an empty optional when there is none that fits. The text tests fill a table and
 * pass it with one NumberReading to expectTexts, which asks for four result types per row; the
 * double and Value tests loop over tables of their own. Throughout, an out-of-range number is
 * expected to come back empty, not wrapped or clamped. The tests share nothing but constants, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/CheckedNumber.h"
#include "base/Value.h"

using base::checkedNumber;
using base::NumberReading;
using base::Value;

namespace {

// A default-made optional is empty, so these four stand for a refused reading, each in the type of
// its column. An expected 0 is a result and not a refusal.
constexpr std::optional<int> kNoInt;
constexpr std::optional<std::int64_t> kNoInt64;
constexpr std::optional<std::uint64_t> kNoUint64;
constexpr std::optional<double> kNoDouble;
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t kUint64Max = std::numeric_limits<std::uint64_t>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One text with its expected result for each type. The columns are independent, since a text can
// fit some types and not others: "-2147483649" is empty for int and uint64 but a number for int64
// and double.
struct TextCase {
  std::string text;
  std::optional<int> asInt;
  std::optional<std::int64_t> asInt64;
  std::optional<std::uint64_t> asUint64;
  // Compared exactly, so the literal must round as the text does: "9007199254740993" lies between
  // two doubles and is expected as 9007199254740992.0.
  std::optional<double> asDouble;
};

template <std::size_t N>
void expectTexts(const TextCase (&cases)[N], NumberReading reading) {
  for (const auto& c : cases) {
    // The quotes make empty and blank texts visible in a failure message.
    SCOPED_TRACE("text: \"" + c.text + "\"");
    EXPECT_EQ(checkedNumber<int>(c.text, reading), c.asInt);
    EXPECT_EQ(checkedNumber<std::int64_t>(c.text, reading), c.asInt64);
    EXPECT_EQ(checkedNumber<std::uint64_t>(c.text, reading), c.asUint64);
    EXPECT_EQ(checkedNumber<double>(c.text, reading), c.asDouble);
    // The same text inside a Value reads the same.
    EXPECT_EQ(checkedNumber<std::int64_t>(Value(c.text), reading), c.asInt64);
  }
}

// Under Whole, outer spaces are dropped and all that is left must be one decimal number, so
// "12abc" and "1 2" are refused. Integer types take the value after its exponent, cut towards
// zero: "1.5e2" is 150 and "-12.9" is -12. The cut comes before the range check, so "-0.5" is 0
// even for uint64. "9007199254740993" must stay exact as int64, so integer digits cannot be read
// by way of a double.
TEST(CheckedNumberTest, AWholeTextIsOneNumberInsideTheTypeOrNone) {
  const TextCase cases[] = {
      {"0", 0, 0, 0u, 0.0},
      {"42", 42, 42, 42u, 42.0},
      {"-42", -42, -42, kNoUint64, -42.0},
      {"+7", 7, 7, 7u, 7.0},
      {"007", 7, 7, 7u, 7.0},
      {"2147483647", kIntMax, kIntMax, 2147483647u, 2147483647.0},
      {"2147483648", kNoInt, 2147483648, 2147483648u, 2147483648.0},
      {"-2147483648", kIntMin, kIntMin, kNoUint64, -2147483648.0},
      {"-2147483649", kNoInt, -2147483649, kNoUint64, -2147483649.0},
      {"9223372036854775807", kNoInt, kInt64Max, 9223372036854775807u, 9223372036854775807.0},
      {"9223372036854775808", kNoInt, kNoInt64, 9223372036854775808u, 9223372036854775808.0},
      {"-9223372036854775808", kNoInt, kInt64Min, kNoUint64, -9223372036854775808.0},
      {"-9223372036854775809", kNoInt, kNoInt64, kNoUint64, -9223372036854775809.0},
      {"18446744073709551615", kNoInt, kNoInt64, kUint64Max, 18446744073709551615.0},
      {"18446744073709551616", kNoInt, kNoInt64, kNoUint64, 18446744073709551616.0},
      // A stamp of two stamps run together: past the 64-bit signed range.
      {"17419104001741910400", kNoInt, kNoInt64, 17419104001741910400u, 17419104001741910400.0},
      {"9007199254740993", kNoInt, 9007199254740993, 9007199254740993u, 9007199254740992.0},
      {"1e300", kNoInt, kNoInt64, kNoUint64, 1e300},
      {"-1e300", kNoInt, kNoInt64, kNoUint64, -1e300},
      {"1e400", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"-1e400", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"1.7419104e9", 1741910400, 1741910400, 1741910400u, 1741910400.0},
      {"12.9", 12, 12, 12u, 12.9},
      {"-12.9", -12, -12, kNoUint64, -12.9},
      {"-0.5", 0, 0, 0u, -0.5},
      {"1.5e2", 150, 150, 150u, 150.0},
      {"2E3", 2000, 2000, 2000u, 2000.0},
      {".5", 0, 0, 0u, 0.5},
      {"5.", 5, 5, 5u, 5.0},
      {"2147483647.9", kIntMax, kIntMax, 2147483647u, 2147483647.9},
      {" 12 ", 12, 12, 12u, 12.0},
      {"\t7\n", 7, 7, 7u, 7.0},
      {"\u00A012\u3000", 12, 12, 12u, 12.0},  // no-break and ideographic spaces
      {"", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"   ", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"abc", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"12abc", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"1 2", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"1,5", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"- 5", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"+", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {".", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"1e", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"0x1A", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"inf", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"-infinity", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"nan", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"NaN", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"昨天", kNoInt, kNoInt64, kNoUint64, kNoDouble},
  };
  expectTexts(cases, NumberReading::Whole);
}

// Leading reads a number at the start, after any spaces, and ignores what follows. Integer types
// stop at the first character that is not a digit, so "1.5e2" is 1 for int but 150 for double, and
// ".5" holds no integer at all. "1e400x" is 1 as an int yet empty as a double, because there the
// exponent counts and the number overflows.
TEST(CheckedNumberTest, ALeadingTextReadsAsNSStringsAccessorsButNotBeyondTheType) {
  const TextCase cases[] = {
      {"12abc", 12, 12, 12u, 12.0},
      {" 7", 7, 7, 7u, 7.0},
      {"\u300015", 15, 15, 15u, 15.0},
      {"1.5e2", 1, 1, 1u, 150.0},
      {"12.9", 12, 12, 12u, 12.9},
      {"1e", 1, 1, 1u, 1.0},
      {"1,5", 1, 1, 1u, 1.0},
      {".5", kNoInt, kNoInt64, kNoUint64, 0.5},
      {"-0", 0, 0, 0u, -0.0},
      {"99999999999", kNoInt, 99999999999, 99999999999u, 99999999999.0},
      {"17419104001741910400", kNoInt, kNoInt64, 17419104001741910400u, 17419104001741910400.0},
      {"99999999999999999999999", kNoInt, kNoInt64, kNoUint64, 1e23},
      {"1e400x", 1, 1, 1u, kNoDouble},
      {"abc", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"- 5", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"inf", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"nan", kNoInt, kNoInt64, kNoUint64, kNoDouble},
  };
  expectTexts(cases, NumberReading::Leading);
}

// The strictest reading: an optional minus, then digits to the end, with leading zeros allowed. A
// plus, a space, a point or an exponent refuses the text for double too, although "12.0" and "1e3"
// are whole numbers.
TEST(CheckedNumberTest, AnIntegerTextIsASignAndDigitsAlone) {
  const TextCase cases[] = {
      {"12", 12, 12, 12u, 12.0},
      {"-12", -12, -12, kNoUint64, -12.0},
      {"007", 7, 7, 7u, 7.0},
      {"-0", 0, 0, 0u, -0.0},
      {"2147483648", kNoInt, 2147483648, 2147483648u, 2147483648.0},
      {"-9223372036854775808", kNoInt, kInt64Min, kNoUint64, -9223372036854775808.0},
      {"17419104001741910400", kNoInt, kNoInt64, 17419104001741910400u, 17419104001741910400.0},
      {"+12", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {" 12", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"12 ", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"12.0", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"1e3", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"12abc", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"-", kNoInt, kNoInt64, kNoUint64, kNoDouble},
      {"", kNoInt, kNoInt64, kNoUint64, kNoDouble},
  };
  expectTexts(cases, NumberReading::Integer);
}

struct DoubleCase {
  const char* name;
  double number;
  std::optional<int> asInt;
  std::optional<std::int64_t> asInt64;
  std::optional<std::uint64_t> asUint64;
  // True where the number lies in float's range, even if float must round it: 2147483647.0 becomes
  // 2147483648 and still counts as fitting.
  bool fitsFloat;
};

// The fraction is cut before the range is checked, so 2147483647.99 gives kIntMax and
// -2147483648.99 gives kIntMin, while 2147483648.0 is empty. The rows around 2^63 and 2^64 matter
// because kInt64Max and kUint64Max are not exact doubles: they round up to those powers, so a "not
// above the converted limit" test would let 2^63 through as int64.
TEST(CheckedNumberTest, ADoubleIsCutTowardsZeroAndMustFitTheType) {
  const double kFloatMax = std::numeric_limits<float>::max();
  const DoubleCase cases[] = {
      {"zero", 0.0, 0, 0, 0u, true},
      {"negative zero", -0.0, 0, 0, 0u, true},
      {"fraction", 2.9, 2, 2, 2u, true},
      {"negative fraction", -2.9, -2, -2, kNoUint64, true},
      {"small negative fraction", -0.5, 0, 0, 0u, true},
      {"int's top", 2147483647.0, kIntMax, kIntMax, 2147483647u, true},
      {"just below int's end", 2147483647.99, kIntMax, kIntMax, 2147483647u, true},
      {"int's end", 2147483648.0, kNoInt, 2147483648, 2147483648u, true},
      {"int's bottom", -2147483648.0, kIntMin, kIntMin, kNoUint64, true},
      {"a fraction past int's bottom", -2147483648.99, kIntMin, kIntMin, kNoUint64, true},
      {"past int's bottom", -2147483649.0, kNoInt, -2147483649, kNoUint64, true},
      {"largest double below 2^63", 9223372036854774784.0, kNoInt, 9223372036854774784, 9223372036854774784u, true},
      {"2^63", 9223372036854775808.0, kNoInt, kNoInt64, 9223372036854775808u, true},
      {"-2^63", -9223372036854775808.0, kNoInt, kInt64Min, kNoUint64, true},
      {"below -2^63", -9223372036854777856.0, kNoInt, kNoInt64, kNoUint64, true},
      {"largest double below 2^64", 18446744073709549568.0, kNoInt, kNoInt64, 18446744073709549568u, true},
      {"2^64", 18446744073709551616.0, kNoInt, kNoInt64, kNoUint64, true},
      {"a stamp read as a double", 17419104001741910400.0, kNoInt, kNoInt64, 17419104001741910016u, true},
      {"float's top", kFloatMax, kNoInt, kNoInt64, kNoUint64, true},
      {"past float's top", 3.5e38, kNoInt, kNoInt64, kNoUint64, false},
      {"1e300", 1e300, kNoInt, kNoInt64, kNoUint64, false},
      {"-1e300", -1e300, kNoInt, kNoInt64, kNoUint64, false},
      {"NaN", kNaN, kNoInt, kNoInt64, kNoUint64, false},
      {"infinity", kInf, kNoInt, kNoInt64, kNoUint64, false},
      {"minus infinity", -kInf, kNoInt, kNoInt64, kNoUint64, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkedNumber<int>(c.number), c.asInt);
    EXPECT_EQ(checkedNumber<std::int64_t>(c.number), c.asInt64);
    EXPECT_EQ(checkedNumber<std::uint64_t>(c.number), c.asUint64);
    // The cast sits behind fitsFloat because converting a double beyond float's range is
    // undefined; for 1e300 the other branch is taken and no cast is made.
    EXPECT_EQ(checkedNumber<float>(c.number),
              c.fitsFloat ? std::optional<float>(static_cast<float>(c.number)) : std::nullopt);
    EXPECT_EQ(checkedNumber<double>(c.number).has_value(), std::isfinite(c.number));
  }
}

// Widening to int64 before adding or subtracting 1 keeps the test's own sum from overflowing int.
// Signedness counts as well as size: -1 is empty for uint64 and not kUint64Max, and kUint64Max is
// empty for int64 and not -1.
TEST(CheckedNumberTest, AnIntegerMustFitANarrowerType) {
  EXPECT_EQ(checkedNumber<int>(std::int64_t{kIntMax}), kIntMax);
  EXPECT_EQ(checkedNumber<int>(std::int64_t{kIntMax} + 1), kNoInt);
  EXPECT_EQ(checkedNumber<int>(std::int64_t{kIntMin}), kIntMin);
  EXPECT_EQ(checkedNumber<int>(std::int64_t{kIntMin} - 1), kNoInt);
  EXPECT_EQ(checkedNumber<std::uint64_t>(std::int64_t{-1}), kNoUint64);
  EXPECT_EQ(checkedNumber<std::int64_t>(kUint64Max), kNoInt64);
  EXPECT_EQ(checkedNumber<std::int64_t>(std::uint64_t{kInt64Max}), kInt64Max);
  EXPECT_EQ(checkedNumber<std::uint8_t>(255), std::uint8_t{255});
  EXPECT_EQ(checkedNumber<std::uint8_t>(256), std::nullopt);
  EXPECT_EQ(checkedNumber<std::int16_t>(-32769), std::nullopt);
  EXPECT_EQ(checkedNumber<std::uint32_t>("4294967295"), 4294967295u);
  EXPECT_EQ(checkedNumber<std::uint32_t>("4294967296"), std::nullopt);
  // A double cannot hold kUint64Max exactly, and both sides round to 2^64: lost precision is
  // accepted where lost range is not.
  EXPECT_EQ(checkedNumber<double>(kUint64Max), 18446744073709551615.0);
}

struct ValueCase {
  const char* name;
  Value value;
  std::optional<int> asInt;
  std::optional<std::int64_t> asInt64;
  std::optional<double> asDouble;
};

// No reading is passed, and the rows show what holds then: spaces around a text are dropped and
// "12abc" is refused, as under Whole. A boolean, null, object or array is no number, so even true
// is empty and not 1.
TEST(CheckedNumberTest, AValueOfEveryKind) {
  const ValueCase cases[] = {
      {"integer", 12, 12, 12, 12.0},
      {"beyond int", std::int64_t{5000000000}, kNoInt, 5000000000, 5000000000.0},
      {"largest unsigned", kUint64Max, kNoInt, kNoInt64, 18446744073709551615.0},
      {"fraction", 2.9, 2, 2, 2.9},
      {"1e300", 1e300, kNoInt, kNoInt64, 1e300},
      {"-1e300", -1e300, kNoInt, kNoInt64, -1e300},
      {"NaN", kNaN, kNoInt, kNoInt64, kNoDouble},
      {"infinity", kInf, kNoInt, kNoInt64, kNoDouble},
      {"true", true, kNoInt, kNoInt64, kNoDouble},
      {"null", nullptr, kNoInt, kNoInt64, kNoDouble},
      {"text", " 1741910400 ", 1741910400, 1741910400, 1741910400.0},
      {"past 64 bits", "17419104001741910400", kNoInt, kNoInt64, 17419104001741910400.0},
      {"junk", "12abc", kNoInt, kNoInt64, kNoDouble},
      {"object", Value{{"a", 1}}, kNoInt, kNoInt64, kNoDouble},
      {"array", Value::array({1}), kNoInt, kNoInt64, kNoDouble},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkedNumber<int>(c.value), c.asInt);
    EXPECT_EQ(checkedNumber<std::int64_t>(c.value), c.asInt64);
    EXPECT_EQ(checkedNumber<double>(c.value), c.asDouble);
  }
}

// Leading loosens what counts as a number: true is 1 where the default gives none, and "12abc" is
// 12. The range rules stay, so 1e300 is past float and -1 is below unsigned, and null is still
// empty.
TEST(CheckedNumberTest, ALeadingReadingTakesABooleanAsOneOrZero) {
  EXPECT_EQ(checkedNumber<int>(Value(true), NumberReading::Leading), 1);
  EXPECT_EQ(checkedNumber<double>(Value(false), NumberReading::Leading), 0.0);
  EXPECT_EQ(checkedNumber<int>(Value("12abc"), NumberReading::Leading), 12);
  EXPECT_EQ(checkedNumber<float>(Value(1e300), NumberReading::Leading), std::nullopt);
  EXPECT_EQ(checkedNumber<unsigned>(Value(-1), NumberReading::Leading), std::nullopt);
  EXPECT_EQ(checkedNumber<std::int64_t>(Value(nullptr), NumberReading::Leading), std::nullopt);
}

}  // namespace
