/*
 * Checks how texts and base::Value objects convert to int, 64-bit integer, double, bool and
 * string, and how JSON text is turned into a Value or refused. Most tests walk a table whose rows
 * pair an input with the expected results, and a trace or message names the row that failed. The
 * conversion tests come first, and the parser tests build on them: some parse a text and then read
 * the result through those conversions. Refusal shows as a discarded Value, with an optional
 * reason string, while an accepted text is compared through the exact bytes of its dump. Nesting
 * depth is tested on raw text, through the parser and on a Value built by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/JsonDepth.h"
#include "base/Value.h"
#include "support/Sandbox.h"

using base::Value;

namespace {

// GoogleTest constructs a new fixture object for each test, so the sandbox exists before a body
// runs and goes away after it; no test sees another's.
struct ValueTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
// Taken from numeric_limits because it cannot be written as a plain literal: the minus would apply
// to 9223372036854775808, which is one past the signed maximum.
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// Rows are filled by position, so the field order must match the tables. The readings are separate
// expectations because they may disagree: "99999999999" is 0 as an int, being out of range, yet
// whole as a 64-bit integer.
struct TextCase {
  std::string text;
  int intValue;
  std::int64_t integerValue;
  double doubleValue;
  // Not the same as a nonzero doubleValue. "0.5" is false because its whole part is zero, whereas
  // "yes" is true although it reads as 0.0.
  bool boolValue;
};

// The integer readings stop at the first character that is not a digit, so "1.5e2" gives 1 while
// the double reading takes the exponent and gives 150. Out of range means 0, not the nearest
// limit. An exponent without digits is dropped, so "1e+" is 1.0. For bool, leading space, a sign
// and zeros are passed over, and what comes next decides: " -0y" reaches the y and is true.
TEST_F(ValueTest, TextsReadTheirLeadingNumberAsNSStringDoes) {
  const TextCase cases[] = {
      {"12abc", 12, 12, 12.0, true},
      {" 7", 7, 7, 7.0, true},
      {"\t\n 12", 12, 12, 12.0, true},
      {"\u00A08", 8, 8, 8.0, true},      // no-break space
      {"\u300015", 15, 15, 15.0, true},  // ideographic space
      {"abc", 0, 0, 0.0, false},
      {"", 0, 0, 0.0, false},
      {"1.5e2", 1, 1, 150.0, true},
      {"2E3", 2, 2, 2000.0, true},
      {"1e", 1, 1, 1.0, true},
      {"1e+", 1, 1, 1.0, true},
      {"-42", -42, -42, -42.0, true},
      {"+3", 3, 3, 3.0, true},
      {"- 5", 0, 0, 0.0, false},
      {"0", 0, 0, 0.0, false},
      {"007", 7, 7, 7.0, true},
      {"0.5", 0, 0, 0.5, false},
      {".5", 0, 0, 0.5, false},
      {"1,5", 1, 1, 1.0, true},
      {"0x1A", 0, 0, 0.0, false},
      {"inf", 0, 0, 0.0, false},
      {"nan", 0, 0, 0.0, false},
      {"1e400", 1, 1, 0.0, true},  // beyond a double
      {"2147483647", kIntMax, 2147483647, 2147483647.0, true},
      {"-2147483648", kIntMin, -2147483648, -2147483648.0, true},
      {"9223372036854775807", 0, kInt64Max, 9223372036854775807.0, true},
      {"99999999999", 0, 99999999999, 99999999999.0, true},  // beyond int
      {"-99999999999", 0, -99999999999, -99999999999.0, true},
      {"99999999999999999999999", 0, 0, 1e23, true},
      {"-9223372036854775808", 0, kInt64Min, -9223372036854775808.0, true},
      {"YES", 0, 0, 0.0, true},
      {"yes", 0, 0, 0.0, true},
      {"true", 0, 0, 0.0, true},
      {"T", 0, 0, 0.0, true},
      {" -0y", 0, 0, -0.0, true},
      {"NO", 0, 0, 0.0, false},
      {"false", 0, 0, 0.0, false},
      {"是", 0, 0, 0.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    EXPECT_EQ(base::intValue(c.text), c.intValue);
    EXPECT_EQ(base::integerValue(c.text), c.integerValue);
    // Compares within a few units in the last place and treats -0.0 as equal to 0.0, so the " -0y"
    // row does not check the sign of zero.
    EXPECT_DOUBLE_EQ(base::doubleValue(c.text), c.doubleValue);
    EXPECT_EQ(base::boolValue(c.text), c.boolValue);
    // A text inside a Value reads the same.
    Value v = c.text;
    EXPECT_EQ(base::intValue(v), c.intValue);
    EXPECT_EQ(base::integerValue(v), c.integerValue);
    EXPECT_DOUBLE_EQ(base::doubleValue(v), c.doubleValue);
    EXPECT_EQ(base::boolValue(v), c.boolValue);
    // The text comes back whole, including what the numeric readings ignore: "12abc" stays
    // "12abc".
    EXPECT_EQ(base::stringValue(v), c.text);
  }
}

struct ValueCase {
  const char* name;
  // The C++ type of the initializer picks the kind held: 12 and 3.0 are stored as different kinds
  // even though 3.0 is expected to print as "3".
  Value value;
  int intValue;
  std::int64_t integerValue;
  double doubleValue;
  bool boolValue;
  std::string stringValue;
};

// Fractions are cut toward zero, so -2.9 reads as -2. Numbers outside the target type read as 0:
// 5000000000 is 0 as an int but whole in 64 bits. Unlike a text, a stored 0.25 is true, since only
// a zero is false. Containers read as zero and false, and print as compact JSON in insertion
// order, "b" before "a".
TEST_F(ValueTest, ValuesOfEveryKindReadAndPrintAsNSNumberAndNSNull) {
  const ValueCase cases[] = {
      {"integer", 12, 12, 12, 12.0, true, "12"},
      {"negative", -3, -3, -3, -3.0, true, "-3"},
      {"zero", 0, 0, 0, 0.0, false, "0"},
      {"whole double", 3.0, 3, 3, 3.0, true, "3"},
      {"fraction", 2.9, 2, 2, 2.9, true, "2.9"},
      {"negative fraction", -2.9, -2, -2, -2.9, true, "-2.9"},
      {"small fraction", 0.25, 0, 0, 0.25, true, "0.25"},
      {"double zero", 0.0, 0, 0, 0.0, false, "0"},
      {"beyond int", std::int64_t{5000000000}, 0, 5000000000, 5000000000.0, true, "5000000000"},
      {"largest unsigned", std::numeric_limits<std::uint64_t>::max(), 0, 0, 18446744073709551615.0, true,
       "18446744073709551615"},
      {"huge double", 1e20, 0, 0, 1e20, true, "1e+20"},
      {"huge negative double", -1e20, 0, 0, -1e20, true, "-1e+20"},
      {"true", true, 1, 1, 1.0, true, "1"},
      {"false", false, 0, 0, 0.0, false, "0"},
      {"null", nullptr, 0, 0, 0.0, false, ""},
      {"text", "12abc", 12, 12, 12.0, true, "12abc"},
      {"object", Value{{"b", 1}, {"a", "x"}}, 0, 0, 0.0, false, R"({"b":1,"a":"x"})"},
      {"array", Value::array({1, "a", nullptr}), 0, 0, 0.0, false, R"([1,"a",null])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(base::intValue(c.value), c.intValue);
    EXPECT_EQ(base::integerValue(c.value), c.integerValue);
    EXPECT_DOUBLE_EQ(base::doubleValue(c.value), c.doubleValue);
    EXPECT_EQ(base::boolValue(c.value), c.boolValue);
    // A null by itself prints as an empty string, but inside an array it prints as the JSON word
    // null.
    EXPECT_EQ(base::stringValue(c.value), c.stringValue);
  }
}

TEST_F(ValueTest, NotANumberReadsAsZeroButTrue) {
  Value nan = std::nan("");
  EXPECT_EQ(base::intValue(nan), 0);
  EXPECT_EQ(base::integerValue(nan), 0);
  // NaN compares unequal even to itself, so this fails if the NaN is passed through instead of
  // being replaced by zero.
  EXPECT_EQ(base::doubleValue(nan), 0.0);
  EXPECT_EQ(base::doubleValue(Value(HUGE_VAL)), 0.0);
  EXPECT_TRUE(base::boolValue(nan));
}

// The rows fix where plain notation ends: 0.0001 and 1e16 are written out, 0.00001 and 1e17 take
// an exponent of at least two digits. 12345678901234567 prints with a final 8 because doubles of
// that size are 2 apart and the odd number cannot be held.
TEST_F(ValueTest, DoublesPrintInTheShortestFormThatReadsBack) {
  const std::pair<double, std::string> cases[] = {
      {3.0, "3"},
      {100.0, "100"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {-2.5, "-2.5"},
      {123456.789, "123456.789"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1.5e-7, "1.5e-07"},
      {2.5e-300, "2.5e-300"},
      {1e16, "10000000000000000"},
      {12345678901234567.0, "12345678901234568"},
      {1e17, "1e+17"},
      {1e20, "1e+20"},
      {1.25e20, "1.25e+20"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {0.0, "0"},
      {-0.0, "-0"},
      {HUGE_VAL, "inf"},
      {-HUGE_VAL, "-inf"},
      {std::nan(""), "nan"},
  };
  for (const auto& [number, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(base::stringValue(number), text);
    EXPECT_EQ(base::stringValue(Value(number)), text);
    // Infinity and NaN print as words, which doubleValue reads as 0, so they cannot make the round
    // trip.
    if (std::isfinite(number)) {
      // Exact equality is intended here. Printing 0.1 + 0.2 as "0.3" would read back as the
      // neighbouring double and must fail.
      EXPECT_EQ(base::doubleValue(text), number) << "reads back to the same double";
    }
  }
}

TEST_F(ValueTest, ContainersWithBrokenUtf8PrintWithoutThrowing) {
  // The byte 0xFF never occurs in valid UTF-8. The literal is split because b is a hex digit and
  // would otherwise be taken into the escape.
  Value object = {{"name", std::string("a\xff"
                                       "b")}};
  std::string text;
  EXPECT_NO_THROW(text = base::stringValue(object));
  // The bad byte is replaced by EF BF BD, the UTF-8 form of U+FFFD, and the characters around it
  // survive.
  EXPECT_EQ(text,
            "{\"name\":\"a\xEF\xBF\xBD"
            "b\"}");
}

TEST_F(ValueTest, SafeAccessYieldsNullForWhatIsNotThere) {
  Value reply = base::parseJson(R"({"data": {"list": [{"id": 7}], "name": null}, "code": 0})");
  // An assertion that ends the test, since the lookups below mean nothing on a discarded value.
  ASSERT_FALSE(reply.is_discarded());

  const Value& list = base::member(base::member(reply, "data"), "list");
  EXPECT_EQ(base::intValue(base::member(base::at(list, 0), "id")), 7);
  // The list holds one element, so index 1 is the first position past its end.
  EXPECT_TRUE(base::at(list, 1).is_null());
  EXPECT_TRUE(base::member(reply, "missing").is_null());
  EXPECT_TRUE(base::member(list, "id").is_null()) << "member of an array";
  EXPECT_TRUE(base::at(reply, 0).is_null()) << "index of an object";
  EXPECT_TRUE(base::member(Value("text"), "x").is_null());

  EXPECT_EQ(base::stringMember(reply, "code"), "0");
  // A member that is null and one that is absent both give an empty string, so a caller that must
  // tell them apart cannot use stringMember. A number such as code comes back as its printed form,
  // "0".
  EXPECT_EQ(base::stringMember(base::member(reply, "data"), "name"), "");
  EXPECT_EQ(base::stringMember(reply, "missing"), "");
}

TEST_F(ValueTest, ParsingKeepsKeyOrderAndMarksBadTextAsDiscarded) {
  Value parsed = base::parseJson(R"({"z": 1, "a": 2, "m": 3})");
  std::string keys;
  for (const auto& [key, value] : parsed.items()) keys += key;
  // The keys are joined in iteration order; a container that sorted them would give "amz".
  EXPECT_EQ(keys, "zam");

  for (const char* bad : {"", "{", "{\"a\":}", "nonsense", "[1,]"}) {
    SCOPED_TRACE(bad);
    // Failure is reported in the returned value. An exception escaping from parseJson would fail
    // the test as well.
    EXPECT_TRUE(base::parseJson(bad).is_discarded());
  }
}

// A number the library cannot keep as written is no reason to lose the whole text: one no
// double holds, and NaN and Infinity as JavaScript writes them, are no number (null, read as a
// missing one is); an integer past 64 bits keeps the digits that were sent, as text. One too
// small for a double is zero, and what is malformed around them stays malformed.
TEST_F(ValueTest, NumbersTheLibraryCannotKeepAreNoNumberOrKeepTheirDigits) {
  struct Case {
    const char* text;
    // An empty string is free to mark refusal because the dump of a parsed value is never empty:
    // even an empty text dumps as two quotes.
    const char* read;  // as dump() writes what was read; empty: malformed
  } cases[] = {
      {R"({"points": 1e309})", R"({"points":null})"},
      {R"({"points": -1e309})", R"({"points":null})"},
      {R"([1, 2, 1E400, 2.5e+99999999999999999999])", "[1,2,null,null]"},
      {R"([NaN,Infinity,-Infinity])", "[null,null,null]"},
      {R"({"pid": 99999999999999999999})", R"({"pid":"99999999999999999999"})"},
      {"[-9223372036854775809,18446744073709551616]", R"(["-9223372036854775809","18446744073709551616"])"},
      {"[-9223372036854775808,18446744073709551615]", "[-9223372036854775808,18446744073709551615]"},
      {"[12.5,1e20,0.1]", "[12.5,1e+20,0.1]"},
      {R"({"points": 1e-400, "e": 1e-99999999999999999999})", R"({"points":0.0,"e":0.0})"},
      {R"({"points": 1.7976931348623157e308})", R"({"points":1.7976931348623157e+308})"},
      {R"({"a":"NaN 1e309 99999999999999999999","b\"1e309":"\\",  "c": 1e309})",
       R"({"a":"NaN 1e309 99999999999999999999","b\"1e309":"\\","c":null})"},
      {"[nan]", ""},
      {"[-NaN]", ""},
      {"[01e309]", ""},
      {"[1e309 1]", ""},
      {"[1.e309]", ""},
      {"[Infinityx]", ""},
      {"[099999999999999999999]", ""},
  };
  // The integer limits are tested from both sides: 18446744073709551615 stays a number and
  // 18446744073709551616 becomes text, and likewise at -9223372036854775808. Digits or NaN inside
  // a quoted text or key must come through untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    const Value parsed = base::parseJson(c.text, &why);
    // Both sides are bools, so a row fails if a bad text is accepted as well as if a good one is
    // refused.
    ASSERT_EQ(parsed.is_discarded(), *c.read == '\0') << why;
    if (!parsed.is_discarded()) {
      EXPECT_EQ(parsed.dump(), c.read);
    }
  }
  EXPECT_EQ(base::doubleValue(base::member(base::parseJson(R"({"points": 1e-400})"), "points")), 0.0);
  // The digits past 64 bits read as a number as the number they are: none for an integer.
  const Value past = base::member(base::parseJson(R"({"n": 99999999999999999999})"), "n");
  // The member is now a text, so the text rules apply: out of range gives 0 for the integers,
  // while the double reading rounds the twenty nines to 1e20.
  EXPECT_EQ(base::intValue(past), 0);
  EXPECT_EQ(base::integerValue(past), 0);
  EXPECT_EQ(base::doubleValue(past), 1e20);
  std::string why;
  EXPECT_TRUE(base::parseJson("nonsense", &why).is_discarded());
  // Only the end of the message is compared, which leaves its beginning free to change. The last
  // read is 'no' because n could start null and the o rules that out.
  EXPECT_TRUE(why.ends_with("syntax error while parsing value - invalid literal; last read: 'no'")) << why;
  // Past the deepest container that may stand empty under the rest.
  EXPECT_TRUE(base::parseJson(std::string(base::kMaxValueDepth + 2, '['), &why).is_discarded());
  // The brackets are never closed, so the text is malformed either way; the message shows that
  // depth was the reason given. Exact equality also requires the earlier message in the same
  // string to be replaced, not added to.
  EXPECT_EQ(why, "nested deeper than 512 levels");
}

// Outside JSON nested deeper than any reply needs is malformed: copying, printing or
// comparing such a value would recurse once per level and run out of stack.
// What JSON refuses stays refused, whatever numbers the reader keeps its own way: a number, a
// null or a word where an object's key belongs, at any depth, after any comma; and what JSON
// takes reads whole, its big numbers where values belong kept as their digits.
TEST_F(ValueTest, TheReaderRefusesWhatJsonRefusesWhateverItsNumbers) {
  // Simply putting quotes around an oversized number would turn {99999999999999999999:1} into
  // valid JSON with a text key. These rows demand that such a number is converted only where a
  // value may stand, including after nested containers have closed and with spaces, tabs or line
  // breaks around it.
  const char* malformed[] = {
      "{99999999999999999999:1}",
      "{-99999999999999999999:1}",
      R"({"code":0, 99999999999999999999: 1})",
      R"({"code":0,99999999999999999999:1})",
      R"({"a":{"b":[1,{18446744073709551616:2}]}})",
      R"([{"a":1},{"b":2,99999999999999999999:3}])",
      "{1:1}",
      "{1e309:1}",
      "{0.99999999999999999999:1}",
      "{NaN:1}",
      "{Infinity:1}",
      "{-Infinity:1}",
      "{null:1}",
      R"({"a":1,
           99999999999999999999 : 2})",
      "{\t99999999999999999999\n:1}",
      R"({"a":[99999999999999999999], 99999999999999999999:[1]})",
      R"({"a":{}, 99999999999999999999:1})",
      R"({"a":[{}], 99999999999999999999:1})",
      "[99999999999999999999:1]",
      "[1,99999999999999999999:2]",
      "99999999999999999999:1",
      R"({"a":99999999999999999999 99999999999999999999})",
      R"({"a" 99999999999999999999})",
      "[99999999999999999999,]",
      "{,99999999999999999999:1}",
      R"({"a":1}99999999999999999999)",
      "[0.99999999999999999999 1]",
  };
  for (const char* text : malformed) {
    std::string why;
    EXPECT_TRUE(base::parseJson(text, &why).is_discarded()) << text;
  }
  // The counterpart rows: oversized numbers in value position, at the top level and after closed
  // containers. Braces, colons and commas inside a quoted key are text, so {"a,":...} must not be
  // mistaken for a new member starting after the comma.
  const struct {
    const char* text;
    const char* read;
  } wellFormed[] = {
      {R"({"a":99999999999999999999})", R"({"a":"99999999999999999999"})"},
      {R"({"99999999999999999999":99999999999999999999})", R"({"99999999999999999999":"99999999999999999999"})"},
      {"[99999999999999999999,-99999999999999999999]", R"(["99999999999999999999","-99999999999999999999"])"},
      {R"({"a":[1,{"b":99999999999999999999}],"c":99999999999999999999})",
       R"({"a":[1,{"b":"99999999999999999999"}],"c":"99999999999999999999"})"},
      {R"({"a":{},"b":[99999999999999999999]})", R"({"a":{},"b":["99999999999999999999"]})"},
      {R"({"a":[{}],"b":99999999999999999999})", R"({"a":[{}],"b":"99999999999999999999"})"},
      {R"({"a" : 99999999999999999999 , "b":NaN})", R"({"a":"99999999999999999999","b":null})"},
      {"99999999999999999999", R"("99999999999999999999")"},
      {R"({"{99999999999999999999:1}":1})", R"({"{99999999999999999999:1}":1})"},
      {R"({"a,":99999999999999999999})", R"({"a,":"99999999999999999999"})"},
  };
  for (const auto& c : wellFormed) {
    std::string why;
    const Value parsed = base::parseJson(c.text, &why);
    ASSERT_FALSE(parsed.is_discarded()) << c.text << ": " << why;
    EXPECT_EQ(parsed.dump(), c.read) << c.text;
  }
}

// A number is whole as the server wrote it, not as a double rounds it: a fraction that a double
// would take for a whole number keeps its text, and one written whole stays a number.
TEST_F(ValueTest, AFractionADoubleRoundsToAWholeNumberKeepsItsText) {
  // 0.99999999999999999999 is nearest to the double 1.0, so keeping only the double would make it
  // look whole. 4503599627370496.5 lies where doubles are 1 apart and loses its half. In contrast
  // 12.50e1 is exactly 125 and stays a number, and 1e-400 becomes plain zero and not text.
  const struct {
    const char* number;
    const char* read;  // as dump() writes it
  } cases[] = {
      {"0.99999999999999999999", R"("0.99999999999999999999")"},
      {"1.9999999999999999999", R"("1.9999999999999999999")"},
      {"9999.999999999999999", R"("9999.999999999999999")"},
      {"-0.99999999999999999999", R"("-0.99999999999999999999")"},
      {"1.00000000000000000001", R"("1.00000000000000000001")"},
      {"99999999999999999999e-20", R"("99999999999999999999e-20")"},
      {"4503599627370496.5", R"("4503599627370496.5")"},
      {"1.5", "1.5"},
      {"0.5", "0.5"},
      {"1.0", "1.0"},
      {"4294967295.0", "4294967295.0"},
      {"1e300", "1e+300"},
      {"12.50e1", "125.0"},
      {"1E2", "100.0"},
      {"1e-400", "0.0"},
      {"0.0", "0.0"},
      {"2.5e-1", "0.25"},
  };
  for (const auto& c : cases) {
    const Value parsed = base::parseJson(std::string("[") + c.number + "]");
    ASSERT_TRUE(parsed.is_array()) << c.number;
    // The dump tells the two outcomes apart: a kept text has quotes around it, a number has none.
    EXPECT_EQ(parsed[0].dump(), c.read) << c.number;
  }
  // Read as a number, the text is the number it writes.
  EXPECT_DOUBLE_EQ(base::doubleValue(base::parseJson("[0.99999999999999999999]")[0]), 1.0);
}

TEST_F(ValueTest, JsonNestedTooDeeplyIsRefusedWithoutRecursion) {
  // Wraps a single 1 in the given number of levels: depth 2 with square brackets gives [[1]].
  const auto nested = [](std::size_t depth, const std::string& open, const std::string& close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  };
  // The limit itself is accepted and one more level is refused, for arrays and objects alike. In
  // the row with brackets inside a text, the escaped quote does not end the text, so the bracket
  // after it still must not count. The shallow row needs the count to fall again at each closing
  // bracket.
  for (const auto& c : std::vector<Case>{
           {"arrays at the limit", nested(base::kMaxValueDepth, "[", "]"), true},
           {"arrays one past it", nested(base::kMaxValueDepth + 1, "[", "]"), false},
           {"objects one past it", nested(base::kMaxValueDepth + 1, R"({"a":)", "}"), false},
           {"a reply 48,000 deep", R"({"code":0,"data":)" + nested(48'000, "[", "]") + "}", false},
           {"brackets inside texts do not count", R"({"t":")" + std::string(10'000, '[') + R"(\"["})", true},
           {"many shallow members", "[[1],[2],[3],{},{}]", true},
       }) {
    SCOPED_TRACE(c.name);
    // The check on the raw text and the parser must agree on each row, since these texts are well
    // formed and depth is the only ground for refusal.
    EXPECT_EQ(base::jsonDepthWithin(c.text), c.accepted);
    Value parsed = base::parseJson(c.text);
    EXPECT_EQ(!parsed.is_discarded(), c.accepted);
  }
  Value built = Value::array();
  Value* inner = &built;
  // Counting starts at 1 because the outer array is already the first level. Each pass appends an
  // empty array and steps into it, so the innermost one ends exactly at the limit. The pointer
  // stays good because nothing is added beside an array it has passed through.
  for (std::size_t i = 1; i < base::kMaxValueDepth; ++i) inner = &inner->emplace_back(Value::array());
  EXPECT_TRUE(base::depthWithin(built));
  // Adds two levels, an object one past the limit and an empty array inside it, which takes the
  // value over.
  inner->emplace_back(Value::object({{"a", Value::array()}}));
  EXPECT_FALSE(base::depthWithin(built));
  EXPECT_TRUE(base::depthWithin(Value("text")));
}

}  // namespace
