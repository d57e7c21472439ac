#pragma once
// Numbers from outside (replies, files, settings, user defaults, IM messages, property
// lists, archives) turned into the type the program keeps them in. A number that is
// outside that type's range, NaN, infinite or not a number at all is none: a cast would
// be undefined or show an arbitrary value.
//
// - A fraction is cut towards zero into an integer type (2.9 -> 2, -2.9 -> -2), as the
//   phone's accessors cut it; the whole number left must fit.
// - A Whole or Leading text may have white space around it (ASCII white space and line
//   ends, the no-break and ideographic spaces a pasted text may hold).
// - Whole (the default) takes a text that is one number and nothing else: an optional
//   sign, digits with an optional fraction, an optional exponent ("1.5e2" is 150);
//   no hex, "inf" or "nan". Leading takes a text's leading number as NSString's
//   accessors did and ignores what follows: into an integer type the digits up to the
//   first non-digit ("12abc" and "12.9" are 12, "1.5e2" is 1), into a floating type the
//   longest number ("1.5e2x" is 150). The lenient readers of base/Value.h and the
//   key-value mapper read so, with 0 for none. Integer takes a text that is an optional
//   minus sign and decimal digits, nothing around them, as std::from_chars reads an
//   integer: the strict reading of identifiers and ranks.
// - An integer text is read exactly, not through a double, so 2^53 + 1 stays itself.
// - Null, objects and arrays are none, and so are booleans, but for a Leading reading, which
//   takes them as 1 and 0 as NSNumber did.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/Value.h"

namespace base {

enum class NumberReading { Whole, Leading, Integer };

// The types a number from outside is kept in: integers, float and double; not bool or characters.
template <typename T>
concept CheckedTarget = (std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                         !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
                         !std::same_as<T, wchar_t>) ||
                        std::same_as<T, float> || std::same_as<T, double>;

template <CheckedTarget T, CheckedTarget From>
std::optional<T> checkedNumber(From number);
template <CheckedTarget T>
std::optional<T> checkedNumber(std::string_view text, NumberReading reading = NumberReading::Whole);
template <CheckedTarget T>
std::optional<T> checkedNumber(const Value& value, NumberReading reading = NumberReading::Whole);

// A literal or std::string converts to both a Value and a string_view; these pick the text.
template <CheckedTarget T>
std::optional<T> checkedNumber(const std::string& text, NumberReading reading = NumberReading::Whole) {
  return checkedNumber<T>(std::string_view(text), reading);
}
template <CheckedTarget T>
std::optional<T> checkedNumber(const char* text, NumberReading reading = NumberReading::Whole) {
  return checkedNumber<T>(std::string_view(text), reading);
}

// The text after the white space a number may start with (the set described above).
std::string_view withoutLeadingSpaces(std::string_view text);

namespace detail {

// A text read as a number: exact as a sign and a 64-bit magnitude when it is an integer
// that fits one, else as a double (infinite when it is beyond a double's range).
struct TextNumber {
  bool negative = false;
  std::optional<std::uint64_t> magnitude;
  double real = 0;
};
// `digitsOnly` reads a Leading text as the integer accessors do: no fraction, no exponent.
// An Integer text is read whole without either.
std::optional<TextNumber> scanNumber(std::string_view text, NumberReading reading, bool digitsOnly);

template <std::integral T>
std::optional<T> fromMagnitude(bool negative, std::uint64_t magnitude) {
  if (!negative) return std::in_range<T>(magnitude) ? std::optional<T>(static_cast<T>(magnitude)) : std::nullopt;
  if (magnitude == 0) return T{0};
  if constexpr (std::is_unsigned_v<T>) {
    return std::nullopt;
  } else {
    // -(magnitude - 1) - 1 reaches the type's lowest value without overflowing.
    if (magnitude - 1 > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(-static_cast<T>(magnitude - 1) - 1);
  }
}

}  // namespace detail

template <CheckedTarget T, CheckedTarget From>
std::optional<T> checkedNumber(From number) {
  if constexpr (std::is_integral_v<From>) {
    if constexpr (std::is_integral_v<T>) {
      return std::in_range<T>(number) ? std::optional<T>(static_cast<T>(number)) : std::nullopt;
    } else {
      return static_cast<T>(number);
    }
  } else {
    if (!std::isfinite(number)) return std::nullopt;
    if constexpr (std::is_integral_v<T>) {
      const double whole = std::trunc(static_cast<double>(number));
      // The type's ends as powers of two, which a double holds exactly.
      const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
      const double lowest = std::is_signed_v<T> ? -end : 0.0;
      if (whole < lowest || whole >= end) return std::nullopt;
      return static_cast<T>(whole);
    } else {
      const double wide = static_cast<double>(number);
      if (wide > static_cast<double>(std::numeric_limits<T>::max()) ||
          wide < static_cast<double>(std::numeric_limits<T>::lowest()))
        return std::nullopt;
      return static_cast<T>(number);
    }
  }
}

template <CheckedTarget T>
std::optional<T> checkedNumber(std::string_view text, NumberReading reading) {
  const auto scanned = detail::scanNumber(text, reading, std::is_integral_v<T>);
  if (!scanned) return std::nullopt;
  if constexpr (std::is_integral_v<T>) {
    if (scanned->magnitude) return detail::fromMagnitude<T>(scanned->negative, *scanned->magnitude);
  }
  return checkedNumber<T>(scanned->real);
}

template <CheckedTarget T>
std::optional<T> checkedNumber(const Value& value, NumberReading reading) {
  switch (value.type()) {
    case Value::value_t::number_integer:
      return checkedNumber<T>(value.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return checkedNumber<T>(value.get<std::uint64_t>());
    case Value::value_t::number_float:
      return checkedNumber<T>(value.get<double>());
    case Value::value_t::boolean:
      if (reading == NumberReading::Whole) return std::nullopt;
      return static_cast<T>(value.get<bool>() ? 1 : 0);
    case Value::value_t::string:
      return checkedNumber<T>(std::string_view(value.get_ref<const std::string&>()), reading);
    default:
      return std::nullopt;
  }
}

}  // namespace base
