#include "base/Value.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/JsonDepth.h"

namespace base {

namespace {

// Byte length of the white-space character that starts `s`, or 0. Besides ASCII
// white space this takes the Unicode spaces a pasted Chinese text may start with
// (no-break space, ideographic space and the like).
std::size_t spaceLength(std::string_view s) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  auto continuation = [&](std::size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
  unsigned char c = byte(0);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  char32_t cp;
  std::size_t length;
  if ((c & 0xE0) == 0xC0 && continuation(1)) {
    cp = ((c & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    length = 2;
  } else if ((c & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
    cp = ((c & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    length = 3;
  } else {
    return 0;
  }
  bool space = cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 ||
               cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
  return space ? length : 0;
}

std::string_view skipSpaces(std::string_view s) {
  while (!s.empty()) {
    std::size_t n = spaceLength(s);
    if (n == 0) break;
    s.remove_prefix(n);
  }
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading [sign]digits of a text, clamped to [low, high].
std::int64_t leadingInteger(std::string_view text, std::int64_t low, std::int64_t high) {
  text = skipSpaces(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // The magnitude saturates at 2^63, which already exceeds every limit asked for.
  constexpr std::uint64_t cap = std::uint64_t{1} << 63;
  std::uint64_t magnitude = 0;
  for (char c : text) {
    if (!isDigit(c)) break;
    auto digit = static_cast<std::uint64_t>(c - '0');
    magnitude = magnitude > (cap - digit) / 10 ? cap : magnitude * 10 + digit;
  }
  if (negative) {
    std::uint64_t limit = static_cast<std::uint64_t>(-(low + 1)) + 1;
    return magnitude >= limit ? low : -static_cast<std::int64_t>(magnitude);
  }
  return magnitude >= static_cast<std::uint64_t>(high) ? high : static_cast<std::int64_t>(magnitude);
}

// A double truncated towards zero into an integer type, clamped at its ends; nan is 0.
template <typename Integer>
Integer truncated(double d) {
  if (std::isnan(d)) return 0;
  constexpr auto low = std::numeric_limits<Integer>::min();
  constexpr auto high = std::numeric_limits<Integer>::max();
  if (d <= static_cast<double>(low)) return low;
  if (d >= static_cast<double>(high)) return high;
  return static_cast<Integer>(d);
}

locale_t cLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

// Text nested too deeply reads as malformed (base/JsonDepth.h).
Value parseJson(std::string_view text) {
  if (!jsonDepthWithin(text)) return Value(Value::value_t::discarded);
  return Value::parse(text, nullptr, false);
}

int intValue(std::string_view text) {
  return static_cast<int>(leadingInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int64_t integerValue(std::string_view text) {
  return leadingInteger(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

double doubleValue(std::string_view text) {
  text = skipSpaces(text);
  std::size_t i = 0;
  auto digitsFrom = [&](std::size_t j) {
    while (j < text.size() && isDigit(text[j])) ++j;
    return j;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t integerEnd = digitsFrom(i);
  std::size_t digits = integerEnd - i;
  i = integerEnd;
  if (i < text.size() && text[i] == '.') {
    std::size_t fractionEnd = digitsFrom(i + 1);
    digits += fractionEnd - (i + 1);
    i = fractionEnd;
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t exponentEnd = digitsFrom(j);
    if (exponentEnd > j) i = exponentEnd;
  }
  // Only the checked prefix reaches strtod, so no hex, inf or nan sneaks in; the C
  // locale keeps "." the decimal point whatever the process's locale.
  std::string number(text.substr(0, i));
  return strtod_l(number.c_str(), nullptr, cLocale());
}

bool boolValue(std::string_view text) {
  text = skipSpaces(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  if (i == text.size()) return false;
  char c = text[i];
  return (c >= '1' && c <= '9') || c == 'Y' || c == 'y' || c == 'T' || c == 't';
}

// Integers narrow as NSNumber's accessors do (wrapping), doubles truncate and clamp.
int intValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::number_integer:
      return static_cast<int>(v.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return static_cast<int>(v.get<std::uint64_t>());
    case Value::value_t::number_float:
      return truncated<int>(v.get<double>());
    case Value::value_t::boolean:
      return v.get<bool>() ? 1 : 0;
    case Value::value_t::string:
      return intValue(std::string_view(v.get_ref<const std::string&>()));
    default:
      return 0;
  }
}

std::int64_t integerValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::number_integer:
      return v.get<std::int64_t>();
    case Value::value_t::number_unsigned:
      return static_cast<std::int64_t>(v.get<std::uint64_t>());
    case Value::value_t::number_float:
      return truncated<std::int64_t>(v.get<double>());
    case Value::value_t::boolean:
      return v.get<bool>() ? 1 : 0;
    case Value::value_t::string:
      return integerValue(std::string_view(v.get_ref<const std::string&>()));
    default:
      return 0;
  }
}

double doubleValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
      return v.get<double>();
    case Value::value_t::boolean:
      return v.get<bool>() ? 1.0 : 0.0;
    case Value::value_t::string:
      return doubleValue(std::string_view(v.get_ref<const std::string&>()));
    default:
      return 0.0;
  }
}

bool boolValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::number_integer:
      return v.get<std::int64_t>() != 0;
    case Value::value_t::number_unsigned:
      return v.get<std::uint64_t>() != 0;
    case Value::value_t::number_float:
      return v.get<double>() != 0.0;
    case Value::value_t::boolean:
      return v.get<bool>();
    case Value::value_t::string:
      return boolValue(std::string_view(v.get_ref<const std::string&>()));
    default:
      return false;
  }
}

std::string stringValue(double number) {
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number > 0 ? "inf" : "-inf";

  // Shortest round-trip digits in scientific form, e.g. "-1.5e-07".
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
  std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));

  std::string out;
  if (scientific.front() == '-') {
    out += '-';
    scientific.remove_prefix(1);
  }
  std::size_t e = scientific.find('e');
  std::string digits(1, scientific[0]);
  if (e > 2) digits += scientific.substr(2, e - 2);
  std::string_view exponentText = scientific.substr(e + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  constexpr int precision = 17;
  if (exponent < -4 || exponent >= precision) {
    out += digits[0];
    if (digits.size() > 1) out += '.' + digits.substr(1);
    int magnitude = std::abs(exponent);
    out += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent >= 0) {
    auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      out += digits + std::string(integerDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, integerDigits) + '.' + digits.substr(integerDigits);
    }
  } else {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

std::string stringValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::string:
      return v.get<std::string>();
    case Value::value_t::boolean:
      return v.get<bool>() ? "1" : "0";
    case Value::value_t::number_integer:
      return std::to_string(v.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return std::to_string(v.get<std::uint64_t>());
    case Value::value_t::number_float:
      return stringValue(v.get<double>());
    case Value::value_t::object:
    case Value::value_t::array:
    case Value::value_t::binary:
      // Replacing broken UTF-8 keeps dump() from throwing.
      return v.dump(-1, ' ', false, Value::error_handler_t::replace);
    default:
      return "";
  }
}

const Value& member(const Value& object, std::string_view key) {
  static const Value null;
  if (!object.is_object()) return null;
  auto it = object.find(key);
  return it == object.end() ? null : *it;
}

const Value& at(const Value& array, std::size_t index) {
  static const Value null;
  if (!array.is_array() || index >= array.size()) return null;
  return array[index];
}

std::string stringMember(const Value& object, std::string_view key) { return stringValue(member(object, key)); }

}  // namespace base
