#pragma once
// Text helpers on UTF-8 std::string for code that counts, cuts, trims and escapes text as
// the phone did: lengths and ranges are in UTF-16 units and cuts keep composed characters
// whole. Bytes that are not valid UTF-8 read as U+FFFD (one unit per maximal bad run), so
// no input crashes these helpers, and every text they return is valid UTF-8.

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base::text {

// A range of UTF-16 units, or of bytes where a function says so.
struct Range {
  std::size_t location = 0;
  std::size_t length = 0;

  std::size_t end() const { return location + length; }
  bool operator==(const Range&) const = default;
};

inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

std::size_t utf16Length(std::string_view text);

// Whether the bytes are well-formed UTF-8, and the bytes with each ill-formed sequence as U+FFFD.
bool isUtf8(std::string_view bytes);
std::string sanitizedUtf8(std::string_view bytes);

// The text of the UTF-16 range [location, location + length), clamped to the text. A bound
// that falls inside a surrogate pair moves back to the start of that character, so half a
// character never comes out.
std::string utf16Substr(std::string_view text, std::size_t location, std::size_t length = npos);

// The byte range in `text` of a UTF-16 range, clamped and moved as utf16Substr does.
Range byteRangeOfUtf16Range(std::string_view text, Range utf16Range);

// The UTF-16 range of the composed character sequence (a letter with its combining marks,
// an emoji with its modifiers, a flag, a joined emoji family) holding the unit at `index`;
// an empty range at the end of the text when `index` is past it.
Range rangeOfComposedCharacterSequenceAtIndex(std::string_view text, std::size_t index);

// The longest prefix of whole composed character sequences at most `maxUtf16Length` units long.
std::string truncatedToUtf16Length(std::string_view text, std::size_t maxUtf16Length);

// Removes white space from both ends: tab and every Unicode space separator (U+0020, U+00A0,
// U+3000, ...), but not line ends.
std::string trimmingWhitespace(std::string_view text);
// Removes white space and line ends (U+000A-U+000D, U+0085, U+2028, U+2029) from both ends.
std::string trimmingWhitespaceAndNewlines(std::string_view text);

// Whether a character shows nothing: Unicode's White_Space and Default_Ignorable_Code_Point
// (format marks, joiners, fillers, variation selectors, tags), as ICU answers them, the braille
// blank U+2800 (drawn as an empty glyph), and every character that is no graphic character
// by the Unicode Standard's definition (whose general category is no letter, mark, number,
// punctuation, symbol or space separator): controls, other format characters (U+FFF9, the
// Egyptian hieroglyph format controls), private-use and unassigned code points.
bool isBlankCharacter(char32_t c);

// Whether a text shows nothing: empty, or only blank characters, so no graphic character outside
// the class above. The one test of an empty text that a form refuses, in the application and the
// demo; an unreadable byte is something.
bool isBlank(std::string_view text);

// Removes blank characters from both ends, so that a text padded with them, as pasted text
// often is, reads as its bare words. Of the blank characters after an emoji at the end, only
// what its sequence holds stays: one variation selector, then a tag run ended by its cancel
// tag U+E007F (a subdivision flag); a joiner that joins nothing goes.
std::string trimmingBlank(std::string_view text);

// Folds the width a keyboard typed: every character whose decomposition type is <wide> or
// <narrow> and whose NFKC form is ASCII (both asked of ICU) becomes that form, as NFKC folds it,
// and nothing else changes. So the full-width forms U+FF01-U+FF5E become U+0021-U+007E
// ("１３９" is "139", "Ａｂ＠" is "Ab@") and the ideographic space U+3000 a space; the other width
// variants (the full-width yen sign, half-width katakana) have no ASCII form and stay.
std::string foldingWidth(std::string_view text);

// The one rule of a value a form checks, compares, keeps or sends as a key (a phone, a code, a
// number, an account or group name, a term the search history keeps): without the blank
// characters around it (trimmingBlank), its width folded (foldingWidth), so that a key is the same
// key however the keyboard typed its digits and letters. Never for a password or a free text.
std::string keyText(std::string_view text);

// Compares by full Unicode case folding, in UTF-16 unit order.
std::weak_ordering caseInsensitiveCompare(std::string_view a, std::string_view b);

// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Standard Base64 with padding and no line breaks.
std::string base64Encode(std::string_view bytes);
// Nothing when the text is not padded Base64 of the standard alphabet (white space included).
std::optional<std::string> base64Decode(std::string_view text);

// Escapes a query or form value as the phone's HTTP client did: the UTF-8 bytes of every
// character except ASCII letters, digits, "-._~" and "?/" become %XX in upper-case hex,
// so a space is "%20" and "&=+:#[]@!$'()*,;" are all escaped.
std::string percentEscaped(std::string_view value);

// GB 18030 bytes of a text and back. Bytes that are not GB 18030 read as U+FFFD.
std::string toGB18030(std::string_view text);
std::string fromGB18030(std::string_view bytes);
std::size_t gb18030ByteCount(std::string_view text);

}  // namespace base::text
