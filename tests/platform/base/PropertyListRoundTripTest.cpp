// Random trees through both property-list formats: whatever the writer takes, the reader gives
// back the same, and the binary form written again is the same bytes.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/PropertyList.h"
#include "base/PropertyListFormats.h"

namespace property_list_round_trip {

using base::Bytes;
using base::Value;

constexpr int kDeepest = 512;  // the containers a value may lie under
constexpr double kFirstDate = -62135596800.0;  // 0001-01-01T00:00:00Z, in seconds since 1970
constexpr double kLastDate = 253402300799.0;   // 9999-12-31T23:59:59Z

class Trees {
 public:
  explicit Trees(unsigned seed) : random_(seed) {
    // Long texts and data shared by many records, as lists of records hold them; the longest
    // seldom, as the test's time goes on their copies.
    for (std::size_t length : {130, 130, 130, 130, 130, 130, 300, 300, 300, 300, 300, 1000, 1000, 1000, 1000, 10000}) {
      longTexts_.push_back(text(length));
      Bytes bytes(length);
      for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random_());
      longData_.push_back(base::dataValue(std::move(bytes)));
    }
  }

  // A tree of a few random branches, one a list of records sharing long texts and data, and in
  // some trees a chain down to the deepest a value may lie.
  Value tree() {
    Value top = Value::object();
    top["records"] = records();
    for (int i = below(4); i >= 0; --i) top[text(1 + below(12))] = branch(1, 3);
    if (below(2) == 0) top["deepest"] = chain(1);
    return top;
  }

 private:
  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

  std::string text(std::size_t length) {
    static const char* const kPieces[] = {
        "a",  "Z",  "0", " ",  "\t", "\n",  "\r", "\r\n", "\x01", "\x1F", "<",  ">",  "&",       "]]>",
        "\"", "'",  "张", "三", "é",  "👍",  "\u00A0", "\uFEFF", "\uFFFD", "\uFFFF", "\U0010FFFD", "x", "y"};
    std::string out;
    while (out.size() < length) {
      if (below(40) == 0) {
        out += '\0';
      } else {
        out += kPieces[below(static_cast<int>(std::size(kPieces)))];
      }
    }
    return out;
  }

  double real() {
    const double choices[] = {0.0,
                              -0.0,
                              0.1,
                              -2.5,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    if (below(2) == 0) return choices[below(static_cast<int>(std::size(choices)))];
    return std::bit_cast<double>(random_());  // any bits: NaNs with payloads among them
  }

  // Seconds since 1970 anywhere an XML date can spell, far from now, with fractions below the
  // microsecond; and the instants where seconds from 1970 and from 2001 part most.
  Value date() {
    const double choices[] = {0.1, 4297169873.182244, kFirstDate, std::nextafter(kLastDate + 1, 0.0), 978307200.0,
                              -1e-7, 4294967295.9999999};
    if (below(3) == 0) return base::dateValue(base::Date(choices[below(static_cast<int>(std::size(choices)))]));
    // A fraction near the next second may round up to it: the last second is left out.
    const double whole = std::floor(std::uniform_real_distribution<double>(kFirstDate, kLastDate - 1)(random_));
    return base::dateValue(base::Date(whole + below(10000000) * 1e-7));
  }

  Value scalar() {
    switch (below(8)) {
      case 0: return below(2) == 0;
      case 1: return static_cast<std::int64_t>(random_());
      case 2: {
        const std::int64_t ends[] = {0, -1, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()};
        return ends[below(4)];
      }
      case 3: return random_() | (std::uint64_t{1} << 63);  // beyond signed 64 bits
      case 4: return real();
      case 5: return date();
      case 6: return text(static_cast<std::size_t>(below(20)));
      default: return longTexts_[static_cast<std::size_t>(below(static_cast<int>(longTexts_.size())))];
    }
  }

  Value branch(int depth, int levels) {
    if (levels == 0 || below(3) == 0) return scalar();
    Value node = below(2) == 0 ? Value::array() : Value::object();
    for (int i = below(5); i > 0; --i) {
      Value child = branch(depth + 1, levels - 1);
      if (node.is_array()) {
        node.push_back(std::move(child));
      } else {
        node[text(static_cast<std::size_t>(below(10)))] = std::move(child);
      }
    }
    return node;
  }

  // Containers one in another from `depth` down to the deepest a value may lie, where a
  // scalar or an empty container ends them.
  Value chain(int depth) {
    Value node = below(2) == 0 ? scalar() : Value::array();
    for (int at = kDeepest; at > depth; --at)
      node = below(2) == 0 ? Value::array({std::move(node)}) : Value::object({{text(3), std::move(node)}});
    return node;
  }

  // Up to 200 records, each naming the same long text and data as the others.
  Value records() {
    const Value& sharedText = longTexts_[static_cast<std::size_t>(below(static_cast<int>(longTexts_.size())))];
    const Value& sharedData = longData_[static_cast<std::size_t>(below(static_cast<int>(longData_.size())))];
    Value list = Value::array();
    for (int i = 1 + below(200); i > 0; --i)
      list.push_back(Value::object({{"text", sharedText}, {"data", sharedData}, {"number", i}}));
    return list;
  }

  std::mt19937_64 random_;
  std::vector<Value> longTexts_;
  std::vector<Value> longData_;
};

// Where two trees part, or nothing: reals by their bits (NaN as NaN, -0 apart from 0),
// integers of the same kind, dictionaries in the same order.
std::string difference(const Value& expected, const Value& actual, const std::string& where = "top") {
  if (expected.type() != actual.type()) return where + ": another type";
  if (expected.is_number_float()) {
    const double a = expected.get<double>();
    const double b = actual.get<double>();
    if (std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b)) return "";
    return where + ": another real";
  }
  if (!expected.is_structured()) return expected == actual ? "" : where + ": another value";
  if (expected.size() != actual.size()) return where + ": another size";
  auto a = expected.begin();
  auto b = actual.begin();
  for (std::size_t i = 0; a != expected.end(); ++a, ++b, ++i) {
    if (expected.is_object() && a.key() != b.key()) return where + ": another key";
    auto inner = difference(*a, *b, where + (expected.is_object() ? "." + a.key() : "[" + std::to_string(i) + "]"));
    if (!inner.empty()) return inner;
  }
  return "";
}

// The seconds since 2001 a date value holds.
double secondsSince2001(const Value& date) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(date.get_binary()[static_cast<std::size_t>(i)]) << (8 * i);
  return std::bit_cast<double>(bits);
}

// What an XML file keeps of a tree: dates to whole seconds, cut toward the past.
Value asXmlKeepsIt(const Value& value) {
  if (base::isDate(value)) {
    const double whole = std::floor(secondsSince2001(value));
    const auto bits = std::bit_cast<std::uint64_t>(whole);
    Bytes bytes(8);
    for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    return Value::binary(std::move(bytes), base::kDateSubtype);
  }
  if (!value.is_structured()) return value;
  Value out = value.is_array() ? Value::array() : Value::object();
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (value.is_array()) {
      out.push_back(asXmlKeepsIt(*it));
    } else {
      out[it.key()] = asXmlKeepsIt(*it);
    }
  }
  return out;
}

// The XML a file of the tree holds; written to files below, it would spend the test's time on
// the disk.
std::string xmlOf(const Value& tree) { return base::detail::xmlPropertyListText(tree).value(); }

TEST(PropertyListRoundTripTest, RandomTreesReadBackAsWrittenInBothFormats) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Value tree = Trees(seed).tree();
    ASSERT_TRUE(base::isPropertyList(tree));

    const auto bytes = base::binaryPropertyList(tree);
    ASSERT_TRUE(bytes);
    const auto binary = base::propertyListFromBytes(*bytes);
    ASSERT_TRUE(binary) << "binary of " << bytes->size() << " bytes refused";
    ASSERT_EQ(difference(tree, *binary), "") << "binary";
    ASSERT_EQ(base::binaryPropertyList(*binary), bytes) << "binary written again";

    const std::string text = xmlOf(tree);
    const auto xml = base::propertyListFromBytes(text);
    ASSERT_TRUE(xml) << "XML refused";
    ASSERT_EQ(difference(asXmlKeepsIt(tree), *xml), "") << "XML";
    ASSERT_EQ(xmlOf(*xml), text) << "XML written again";
  }
}

}  // namespace property_list_round_trip
