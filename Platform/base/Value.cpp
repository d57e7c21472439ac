#include "base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "base/CheckedNumber.h"
#include "base/JsonDepth.h"

namespace base {

namespace {

// Walks text already refused, to learn why: keeps nothing but the library's words on the
// fault, which it hands over instead of throwing them.
struct RefusalReader {
  std::string why;

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Value::number_integer_t) { return true; }
  bool number_unsigned(Value::number_unsigned_t) { return true; }
  bool number_float(Value::number_float_t, const Value::string_t&) { return true; }
  bool string(Value::string_t&) { return true; }
  bool binary(Value::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(Value::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const Value::exception& error) {
    // what() opens with the library's tag ("[json.exception.parse_error.101] "); the rest
    // says where and why.
    why = error.what();
    if (auto tag = why.find("] "); tag != std::string::npos) why.erase(0, tag + 2);
    return false;
  }
};

}  // namespace

// Text nested too deeply reads as malformed (base/JsonDepth.h). The library reports a number
// beyond a double as out of range, not as a parse error; read without exceptions, both end
// the same way, as text that is no value.
Value parseJson(std::string_view text, std::string* why) {
  if (!jsonDepthWithin(text)) {
    if (why) *why = "nested deeper than " + std::to_string(kMaxValueDepth) + " levels";
    return Value(Value::value_t::discarded);
  }
  Value value = Value::parse(text, nullptr, false);
  if (why && value.is_discarded()) {
    RefusalReader reader;
    Value::sax_parse(text, &reader);
    *why = std::move(reader.why);
  }
  return value;
}

int intValue(std::string_view text) { return checkedNumber<int>(text, NumberReading::Leading).value_or(0); }

std::int64_t integerValue(std::string_view text) {
  return checkedNumber<std::int64_t>(text, NumberReading::Leading).value_or(0);
}

double doubleValue(std::string_view text) { return checkedNumber<double>(text, NumberReading::Leading).value_or(0.0); }

bool boolValue(std::string_view text) {
  text = withoutLeadingSpaces(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  if (i == text.size()) return false;
  char c = text[i];
  return (c >= '1' && c <= '9') || c == 'Y' || c == 'y' || c == 'T' || c == 't';
}

// A number outside the type, NaN or infinite reads as 0, as a text that is no number does.
int intValue(const Value& v) { return checkedNumber<int>(v, NumberReading::Leading).value_or(0); }

std::int64_t integerValue(const Value& v) { return checkedNumber<std::int64_t>(v, NumberReading::Leading).value_or(0); }

double doubleValue(const Value& v) { return checkedNumber<double>(v, NumberReading::Leading).value_or(0.0); }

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
