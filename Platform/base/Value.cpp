#include "base/Value.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number as JSON writes it (RFC 8259: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?) at the
// start of `text`: its length, 0 when none starts there, and whether it is an integer.
struct NumberToken {
  std::size_t length = 0;
  bool integer = true;
};

NumberToken numberAt(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t first = i;
  const std::size_t whole = digits();
  if (whole == 0 || (whole > 1 && text[first] == '0')) return {};
  NumberToken token;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (digits() == 0) return {};
    token.integer = false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return {};
    token.integer = false;
  }
  token.length = i;
  return token;
}

// An integer past 64 bits, which the library would keep as a double and so lose its digits.
bool beyond64Bits(std::string_view integer) {
  const char* end = integer.data() + integer.size();
  std::errc ec;
  if (integer.front() == '-') {
    std::int64_t value = 0;
    ec = std::from_chars(integer.data(), end, value).ec;
  } else {
    std::uint64_t value = 0;
    ec = std::from_chars(integer.data(), end, value).ec;
  }
  return ec == std::errc::result_out_of_range;
}

// Whether the first (or the last) significant digit of a JSON number stands left of the point
// once the exponent has moved it, its power of ten 0 or more; none for a number of zeros alone.
std::optional<bool> digitLeftOfThePoint(std::string_view number, bool last) {
  const std::size_t e = number.find_first_of("eE");
  std::string_view mantissa = number.substr(0, e);
  if (mantissa.front() == '-') mantissa.remove_prefix(1);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t digit = last ? mantissa.find_last_of("123456789") : mantissa.find_first_of("123456789");
  if (digit == std::string_view::npos) return std::nullopt;
  const long long place = static_cast<long long>(point) - static_cast<long long>(digit) - (digit < point ? 1 : 0);
  if (e == std::string_view::npos) return place >= 0;
  std::string_view exponent = number.substr(e + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  long long power = 0;
  if (std::from_chars(exponent.data(), exponent.data() + exponent.size(), power).ec == std::errc::result_out_of_range)
    return exponent.front() != '-';
  return place + power >= 0;
}

// A number whose size no double reaches (1e309, -1E400). One out of range the other way
// (1e-400) reads as zero, as the library reads it.
bool beyondADouble(std::string_view number) {
  double value = 0;
  if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc::result_out_of_range)
    return false;
  // Out of range either way: too large when its first significant digit stands left of the point.
  return digitLeftOfThePoint(number, false).value_or(false);
}

// Whether a number written with a fraction or an exponent is a whole number as written (its
// last significant digit left of the point): 12.50e1 is 125, 1e300 and 4294967295.0 are whole,
// 0.99999999999999999999 and 1e-400 are not.
bool wholeAsWritten(std::string_view number) { return digitLeftOfThePoint(number, true).value_or(true); }

// A number written with a fraction that a double rounds to a whole number other than zero
// (0.99999999999999999999 to 1, 9999.999999999999999 to 10000): kept as a double it would read
// as a whole number the server never wrote. (One too small for a double reads as zero, which
// no reading takes for a whole number written so.)
bool wholeOnlyAsADouble(std::string_view number) {
  if (wholeAsWritten(number)) return false;
  double value = 0;
  const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
  return read.ec == std::errc() && value != 0 && std::trunc(value) == value;
}

// Where the walk of JSON text stands among the structure: whether the next value is an
// object's key, which must be a text; a number standing there is malformed, whatever it is.
class KeyPlace {
 public:
  void take(char c) {
    switch (c) {
      case '{':
        open_.push_back(c);
        keyDue_ = true;
        return;
      case '[':
        open_.push_back(c);
        keyDue_ = false;
        return;
      case '}':
      case ']':
        if (!open_.empty()) open_.pop_back();
        keyDue_ = false;
        return;
      case ',':
        keyDue_ = !open_.empty() && open_.back() == '{';
        return;
      case ' ':
      case '\t':
      case '\n':
      case '\r':
        return;
      default:
        keyDue_ = false;
    }
  }
  bool keyDue() const { return keyDue_; }

 private:
  std::vector<char> open_;
  bool keyDue_ = false;
};

// The text with every number the library cannot keep as it was written made one it keeps:
// an integer past 64 bits becomes the text of its digits, so an id keeps what the server sent,
// and so does a fraction that a double would round to a whole number, so that no reading takes
// it for one; a number no double holds, and NaN, Infinity and -Infinity as JavaScript writes
// them, become null, no number, read as a missing one is. Nothing when every number keeps as
// written, so the usual text is not copied. Malformed text stays malformed: nothing outside a
// number changes, and a number where an object's key belongs stays as it is, for the parser to
// refuse.
std::optional<std::string> withKeepableNumbers(std::string_view text) {
  static constexpr std::string_view kNotNumbers[] = {"NaN", "Infinity", "-Infinity"};
  std::optional<std::string> kept;
  std::size_t copied = 0;
  const auto replace = [&](std::size_t at, std::size_t length, std::string_view with, bool quoted) {
    if (!kept) kept.emplace().reserve(text.size() + 16);
    kept->append(text.substr(copied, at - copied));
    if (quoted) kept->push_back('"');
    kept->append(with);
    if (quoted) kept->push_back('"');
    copied = at + length;
  };
  JsonTextWalk walk;
  KeyPlace place;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (!walk.outside(c)) {
      ++i;
      continue;
    }
    const bool key = place.keyDue();
    place.take(c);
    const std::string_view rest = text.substr(i);
    if (c == '-' || isDigit(c)) {
      const NumberToken token = numberAt(rest);
      if (token.length > 0) {
        const std::string_view number = rest.substr(0, token.length);
        if (!key) {
          if (token.integer && beyond64Bits(number))
            replace(i, token.length, number, true);
          else if (!token.integer && beyondADouble(number))
            replace(i, token.length, "null", false);
          else if (!token.integer && wholeOnlyAsADouble(number))
            replace(i, token.length, number, true);
        }
        i += token.length;
        continue;
      }
    }
    if (!key && (c == '-' || c == 'N' || c == 'I')) {
      const auto named = std::find_if(std::begin(kNotNumbers), std::end(kNotNumbers),
                                      [&](std::string_view name) { return rest.starts_with(name); });
      if (named != std::end(kNotNumbers)) {
        replace(i, named->size(), "null", false);
        i += named->size();
        continue;
      }
    }
    ++i;
  }
  if (kept) kept->append(text.substr(copied));
  return kept;
}

}  // namespace

// Text nested too deeply reads as malformed (base/JsonDepth.h). Numbers the library cannot keep
// as written are made ones it keeps first (withKeepableNumbers), so no reply, store or setting
// is lost to one field.
Value parseJson(std::string_view text, std::string* why) {
  if (!jsonDepthWithin(text)) {
    if (why) *why = "nested deeper than " + std::to_string(kMaxValueDepth) + " levels";
    return Value(Value::value_t::discarded);
  }
  const std::optional<std::string> kept = withKeepableNumbers(text);
  const std::string_view readable = kept ? std::string_view(*kept) : text;
  Value value = Value::parse(readable, nullptr, false);
  if (why && value.is_discarded()) {
    RefusalReader reader;
    Value::sax_parse(readable, &reader);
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
