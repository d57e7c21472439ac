#include "base/CheckedNumber.h"

#include <locale.h>

#include <cstdlib>

namespace base {

namespace {

// Byte length of the white-space character that starts `s`, or 0. Besides ASCII
// white space this takes the Unicode spaces a pasted Chinese text may hold
// (no-break space, ideographic space and the like).
std::size_t numberSpaceLength(std::string_view s) {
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

// Only spaces follow.
bool onlySpaces(std::string_view s) {
  while (!s.empty()) {
    std::size_t n = numberSpaceLength(s);
    if (n == 0) return false;
    s.remove_prefix(n);
  }
  return true;
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

locale_t numberLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// A checked number text, read by strtod: no hex, inf or nan reaches it, and the C locale
// keeps "." the decimal point whatever the process's locale.
detail::TextNumber realNumber(std::string_view checked) {
  detail::TextNumber number;
  number.negative = checked.starts_with('-');
  const std::string text(checked);
  number.real = strtod_l(text.c_str(), nullptr, numberLocale());
  return number;
}

// A sign and the digits from `first` to `end`: exact when they fit 64 bits.
detail::TextNumber digitsNumber(std::string_view text, std::size_t first, std::size_t end) {
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t magnitude = 0;
  for (std::size_t i = first; i < end; ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    if (magnitude > (kLargest - digit) / 10) return realNumber(text.substr(0, end));
    magnitude = magnitude * 10 + digit;
  }
  detail::TextNumber number;
  number.negative = text.starts_with('-');
  number.magnitude = magnitude;
  const auto real = static_cast<double>(magnitude);
  number.real = number.negative ? -real : real;
  return number;
}

}  // namespace

std::string_view withoutLeadingSpaces(std::string_view text) {
  while (!text.empty()) {
    std::size_t n = numberSpaceLength(text);
    if (n == 0) break;
    text.remove_prefix(n);
  }
  return text;
}

namespace detail {

std::optional<TextNumber> scanNumber(std::string_view text, NumberReading reading, bool digitsOnly) {
  if (reading == NumberReading::Integer) {
    const std::size_t signEnd = text.starts_with('-') ? 1 : 0;
    if (signEnd == text.size()) return std::nullopt;
    for (std::size_t i = signEnd; i < text.size(); ++i)
      if (!isDecimalDigit(text[i])) return std::nullopt;
    return digitsNumber(text, signEnd, text.size());
  }
  text = withoutLeadingSpaces(text);
  auto digitsFrom = [&](std::size_t at) {
    while (at < text.size() && isDecimalDigit(text[at])) ++at;
    return at;
  };
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t signEnd = at;
  const std::size_t integerEnd = digitsFrom(at);
  std::size_t digits = integerEnd - signEnd;
  at = integerEnd;
  bool integer = true;
  // A Leading text read into an integer stops at its first non-digit.
  const bool readsFraction = reading == NumberReading::Whole || !digitsOnly;
  if (readsFraction && at < text.size() && text[at] == '.') {
    const std::size_t fractionEnd = digitsFrom(at + 1);
    digits += fractionEnd - (at + 1);
    at = fractionEnd;
    integer = false;
  }
  if (digits == 0) return std::nullopt;
  if (readsFraction && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponentAt = at + 1;
    if (exponentAt < text.size() && (text[exponentAt] == '+' || text[exponentAt] == '-')) ++exponentAt;
    const std::size_t exponentEnd = digitsFrom(exponentAt);
    // "1e" is 1 followed by a letter: a leading number, but no whole one.
    if (exponentEnd > exponentAt) {
      at = exponentEnd;
      integer = false;
    }
  }
  if (reading == NumberReading::Whole && !onlySpaces(text.substr(at))) return std::nullopt;

  if (integer) return digitsNumber(text.substr(0, at), signEnd, integerEnd);
  return realNumber(text.substr(0, at));
}

}  // namespace detail

}  // namespace base
