#include "base/Text.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace base::text {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

// Calls fn(codePoint, byteBegin, byteEnd) for each character; an ill-formed sequence
// (its maximal subpart, as ICU and the Unicode standard count it) arrives as U+FFFD.
template <typename Fn>
void forEachCodePoint(std::string_view text, Fn&& fn) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const std::size_t begin = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, size, c);
    fn(c < 0 ? kReplacement : c, begin, i);
  }
}

void appendCodePoint(std::string& out, UChar32 c) {
  std::array<std::uint8_t, U8_MAX_LENGTH> buffer{};
  std::size_t length = 0;
  bool error = false;
  U8_APPEND(buffer.data(), length, buffer.size(), c, error);
  out.append(reinterpret_cast<const char*>(buffer.data()), error ? 0 : length);
}

// A copy of `text` with every ill-formed sequence replaced by U+FFFD.
std::string sanitized(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  forEachCodePoint(text, [&](UChar32 c, std::size_t begin, std::size_t end) {
    if (c == kReplacement && text.substr(begin, end - begin) != "\xEF\xBF\xBD") {
      appendCodePoint(out, kReplacement);
    } else {
      out.append(text.substr(begin, end - begin));
    }
  });
  return out;
}

icu::UnicodeString toUnicode(std::string_view text) {
  icu::UnicodeString out;
  forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) { out.append(c); });
  return out;
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Grapheme-cluster boundaries over `text`. Making a break iterator loads rules, so each
// thread keeps one and points it at new text.
icu::BreakIterator* characterBreaks(const icu::UnicodeString& text) {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  if (iterator) iterator->setText(text);
  return iterator.get();
}

bool isWhitespace(UChar32 c) { return c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR; }

bool isWhitespaceOrNewline(UChar32 c) {
  if (isWhitespace(c) || (c >= 0x0A && c <= 0x0D) || c == 0x85) return true;
  const auto type = u_charType(c);
  return type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

template <typename Predicate>
std::string trimming(std::string_view text, Predicate isTrimmed) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  forEachCodePoint(text, [&](UChar32 c, std::size_t from, std::size_t to) {
    if (isTrimmed(c)) return;
    begin = std::min(begin, from);
    end = to;
  });
  return begin < end ? sanitized(text.substr(begin, end - begin)) : std::string();
}

icu::LocalUConverterPointer openGB18030() {
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUConverterPointer converter(ucnv_open("GB18030", &status));
  if (U_FAILURE(status)) converter.adoptInstead(nullptr);
  return converter;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isUnescapedInQuery(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '?':
    case '/':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool isUtf8(std::string_view bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    UChar32 c = 0;
    U8_NEXT(data, i, size, c);
    if (c < 0) return false;
  }
  return true;
}

std::string sanitizedUtf8(std::string_view bytes) { return isUtf8(bytes) ? std::string(bytes) : sanitized(bytes); }

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) { units += U16_LENGTH(c); });
  return units;
}

Range byteRangeOfUtf16Range(std::string_view text, Range utf16Range) {
  const std::size_t first = utf16Range.location;
  const std::size_t last = utf16Range.length > npos - first ? npos : utf16Range.end();
  std::size_t byteFirst = text.size();
  std::size_t byteLast = text.size();
  std::size_t unit = 0;
  bool foundFirst = false;
  bool foundLast = false;
  forEachCodePoint(text, [&](UChar32 c, std::size_t begin, std::size_t) {
    const std::size_t next = unit + U16_LENGTH(c);
    // A bound at or inside this character lands on its first byte, so one in the middle of a
    // surrogate pair moves back.
    if (!foundFirst && first < next) {
      byteFirst = begin;
      foundFirst = true;
    }
    if (!foundLast && last < next) {
      byteLast = begin;
      foundLast = true;
    }
    unit = next;
  });
  return Range{byteFirst, std::max(byteLast, byteFirst) - byteFirst};
}

std::string utf16Substr(std::string_view text, std::size_t location, std::size_t length) {
  const Range bytes = byteRangeOfUtf16Range(text, Range{location, length});
  return sanitized(text.substr(bytes.location, bytes.length));
}

Range rangeOfComposedCharacterSequenceAtIndex(std::string_view text, std::size_t index) {
  const icu::UnicodeString unicode = toUnicode(text);
  const auto length = static_cast<std::size_t>(unicode.length());
  if (index >= length) return Range{length, 0};
  const int32_t character = unicode.getChar32Start(static_cast<int32_t>(index));
  icu::BreakIterator* breaks = characterBreaks(unicode);
  if (!breaks) {
    return Range{static_cast<std::size_t>(character), static_cast<std::size_t>(U16_LENGTH(unicode.char32At(character)))};
  }
  const int32_t end = breaks->following(character);
  const int32_t start = breaks->preceding(end);
  return Range{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
}

std::string truncatedToUtf16Length(std::string_view text, std::size_t maxUtf16Length) {
  const icu::UnicodeString unicode = toUnicode(text);
  if (static_cast<std::size_t>(unicode.length()) <= maxUtf16Length) return toUtf8(unicode);
  // ICU's iterator would move an offset inside a surrogate pair back by itself and then
  // step past the boundary before it, so the cut starts on a whole character.
  int32_t cut = unicode.getChar32Start(static_cast<int32_t>(maxUtf16Length));
  icu::BreakIterator* breaks = characterBreaks(unicode);
  if (breaks && !breaks->isBoundary(cut)) cut = std::max(breaks->preceding(cut), 0);
  return toUtf8(icu::UnicodeString(unicode, 0, cut));
}

std::string trimmingWhitespace(std::string_view text) { return trimming(text, isWhitespace); }

std::string trimmingWhitespaceAndNewlines(std::string_view text) { return trimming(text, isWhitespaceOrNewline); }

namespace {

// What the Unicode Standard calls a graphic character: a letter, mark, number, punctuation,
// symbol or space separator. Controls, format characters, private-use and unassigned code
// points and the line and paragraph separators are not: nothing of them is drawn as text.
bool isGraphic(UChar32 c) {
  constexpr std::uint32_t kGraphic = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK | U_GC_P_MASK | U_GC_S_MASK | U_GC_ZS_MASK;
  return (U_GET_GC_MASK(c) & kGraphic) != 0;
}

bool isVariationSelector(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_VARIATION_SELECTOR); }
// A tag of a tag sequence's body (U+E0020 to U+E007E), and the cancel tag that ends one.
bool isTagSpec(UChar32 c) { return c >= 0xE0020 && c <= 0xE007E; }
constexpr UChar32 kCancelTag = 0xE007F;

}  // namespace

// Unicode's own data decides, so the next version's format marks and fillers need no change
// here: the Hangul fillers (U+115F, U+1160, U+3164, U+FFA0) are default-ignorable. Only the
// braille blank, a graphic symbol drawn as an empty glyph, is named.
bool isBlankCharacter(char32_t c) {
  if (c > 0x10FFFF) return false;
  const auto code = static_cast<UChar32>(c);
  return u_hasBinaryProperty(code, UCHAR_WHITE_SPACE) ||
         u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || code == 0x2800 || !isGraphic(code);
}

bool isBlank(std::string_view text) {
  bool blank = true;
  forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) { blank = blank && isBlankCharacter(c); });
  return blank;
}

std::string trimmingBlank(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  // What of an emoji's sequence may still follow it among the blank characters, as UTS #51
  // writes the sequences: one variation selector (its presentation), then a tag run (a
  // subdivision flag's), which belongs to it only once its cancel tag ends it. A joiner at the
  // end joins nothing, and a second selector selects nothing.
  enum class After { Nothing, Emoji, Selector, Tags } after = After::Nothing;
  forEachCodePoint(text, [&](UChar32 c, std::size_t from, std::size_t to) {
    if (!isBlankCharacter(c)) {
      begin = std::min(begin, from);
      end = to;
      after = u_hasBinaryProperty(c, UCHAR_EMOJI) ? After::Emoji : After::Nothing;
      return;
    }
    switch (after) {
      case After::Emoji:
        if (isVariationSelector(c)) {
          end = to;
          after = After::Selector;
          return;
        }
        [[fallthrough]];
      case After::Selector:
        after = isTagSpec(c) ? After::Tags : After::Nothing;
        return;
      case After::Tags:
        if (c == kCancelTag) {
          end = to;
          after = After::Nothing;
        } else if (!isTagSpec(c)) {
          after = After::Nothing;
        }
        return;
      case After::Nothing:
        return;
    }
  });
  return begin < end ? sanitized(text.substr(begin, end - begin)) : std::string();
}

std::string foldingWidth(std::string_view text) {
  // The ASCII form of a width variant, or 0 for any other character: Unicode's answer, not a
  // list of this code's.
  const auto asciiForm = [](UChar32 c) -> char {
    if (c < 0x80) return 0;
    const auto type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
    if (type != U_DT_WIDE && type != U_DT_NARROW) return 0;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) return 0;
    const icu::UnicodeString folded = nfkc->normalize(icu::UnicodeString(c), status);
    if (U_FAILURE(status) || folded.length() != 1 || folded.charAt(0) >= 0x80) return 0;
    return static_cast<char>(folded.charAt(0));
  };
  std::string out;
  out.reserve(text.size());
  forEachCodePoint(text, [&](UChar32 c, std::size_t begin, std::size_t end) {
    if (const char ascii = asciiForm(c)) {
      out += ascii;
    } else if (c == kReplacement && text.substr(begin, end - begin) != "\xEF\xBF\xBD") {
      appendCodePoint(out, kReplacement);
    } else {
      out.append(text.substr(begin, end - begin));
    }
  });
  return out;
}

std::string keyText(std::string_view text) { return foldingWidth(trimmingBlank(text)); }

std::weak_ordering caseInsensitiveCompare(std::string_view a, std::string_view b) {
  const int8_t order = toUnicode(a).caseCompare(toUnicode(b), U_FOLD_CASE_DEFAULT);
  if (order < 0) return std::weak_ordering::less;
  if (order > 0) return std::weak_ordering::greater;
  return std::weak_ordering::equivalent;
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  std::string out;
  if (length > 0) {
    out.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<std::size_t>(length));
  }
  va_end(args);
  return out;
}

std::string base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16 | static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                                static_cast<std::uint8_t>(bytes[i + 2]);
    out += kBase64Alphabet[group >> 18 & 63];
    out += kBase64Alphabet[group >> 12 & 63];
    out += kBase64Alphabet[group >> 6 & 63];
    out += kBase64Alphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (rest == 2) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    out += kBase64Alphabet[group >> 18 & 63];
    out += kBase64Alphabet[group >> 12 & 63];
    out += rest == 2 ? kBase64Alphabet[group >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  const std::string_view digits = text.substr(0, text.size() - padding);
  std::string out;
  out.reserve(digits.size() * 3 / 4);
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : digits) {
    const int digit = base64Digit(c);
    if (digit < 0) return std::nullopt;
    group = group << 6 | static_cast<std::uint32_t>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(group >> bits & 0xFF);
    }
  }
  return out;
}

std::string percentEscaped(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = sanitized(value);
  std::string out;
  out.reserve(utf8.size() * 3);
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnescapedInQuery(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string toGB18030(std::string_view text) {
  icu::LocalUConverterPointer converter = openGB18030();
  if (converter.isNull()) return {};
  const icu::UnicodeString unicode = toUnicode(text);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = unicode.extract(nullptr, 0, converter.getAlias(), status);
  std::string out(static_cast<std::size_t>(length), '\0');
  status = U_ZERO_ERROR;
  ucnv_resetFromUnicode(converter.getAlias());
  unicode.extract(out.data(), length, converter.getAlias(), status);
  return U_FAILURE(status) ? std::string() : out;
}

std::string fromGB18030(std::string_view bytes) {
  icu::LocalUConverterPointer converter = openGB18030();
  if (converter.isNull()) return {};
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString unicode(bytes.data(), static_cast<int32_t>(bytes.size()), converter.getAlias(), status);
  return U_FAILURE(status) ? std::string() : toUtf8(unicode);
}

std::size_t gb18030ByteCount(std::string_view text) {
  icu::LocalUConverterPointer converter = openGB18030();
  if (converter.isNull()) return 0;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = toUnicode(text).extract(nullptr, 0, converter.getAlias(), status);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

}  // namespace base::text
