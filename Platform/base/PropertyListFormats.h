#pragma once
// The two property-list formats, binary and XML, read and written by our own code so that
// every value a format holds comes back exactly: dates as the format's seconds from 2001,
// integers over the whole signed and unsigned 64-bit range, texts with their length. Every
// reader and writer takes a value under at most kMaxValueDepth containers, as every value.
// Internal to base: PropertyList.h is the interface.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/JsonDepth.h"
#include "base/ReadLimits.h"
#include "base/Value.h"

namespace base::detail {

// The formats count dates from 2001-01-01 00:00:00 UTC, and a date value holds that count.
inline constexpr std::int64_t kSecondsFrom1970To2001 = 978307200;
// What a tree may come to, in every reader and writer alike: its texts and data, counted at
// each use (a binary list names a shared one from many places), hold no more bytes than a
// record file may, and neither form of it is larger than one (files::read takes no more).
inline constexpr auto kMaxTreeBytes = static_cast<std::uint64_t>(files::SizeCap::Record);
inline constexpr auto kMaxFileBytes = static_cast<std::uint64_t>(files::SizeCap::Record);
// What a tree may hold at most, whatever its file: every value (a dictionary's keys among
// them) costs a reader some tens of bytes however small its encoding, so a tree of this many
// costs a few hundred megabytes and a few seconds at most. Every reader refuses a tree beyond
// it and every writer refuses to write one.
inline constexpr std::uint64_t kMaxTreeValues = 3ull << 20;
// A binary list expands to one value per reference it holds (plus its top), each reference
// at least a byte of it, and to more where a producer shares a container the tree holds more
// than once: Python's plistlib writes one dictionary named under a thousand keys once. What
// sharing may add is bound by the file's own size: kMinExpandedValues values, which small
// containers shared by the thousand fit, and kExpandedValuesPerByte more for each of its
// bytes, up to kMaxTreeValues. Every tree a writer of ours writes lies within (it holds fewer
// values than bytes, and no more than kMaxTreeValues), so a chain of containers each naming
// the next twice, a few hundred bytes that spell billions of values, is refused before any
// of it is built.
inline constexpr std::uint64_t kMinExpandedValues = 1 << 20;
inline constexpr std::uint64_t kExpandedValuesPerByte = 4;
// The most values a binary list of `bytes` bytes may expand to.
constexpr std::uint64_t mostExpandedValues(std::uint64_t bytes) {
  if (bytes >= (kMaxTreeValues - kMinExpandedValues) / kExpandedValuesPerByte) return kMaxTreeValues;
  return kMinExpandedValues + kExpandedValuesPerByte * bytes;
}

// The whole seconds since 1970 of the earliest and latest dates an XML date's four-digit
// year can spell (0000-01-01T00:00:00Z and 9999-12-31T23:59:59Z). A binary date holds any
// finite count, so only XML has a range.
inline constexpr std::int64_t kFirstXmlDate = -62167219200;
inline constexpr std::int64_t kLastXmlDate = 253402300799;

// A date value of the formats' own seconds, and the seconds of a date value (isDate).
Value dateValueSince2001(double seconds);
double secondsSince2001(const Value& date);

// The whole seconds since 1970 of a date value, cut toward the past: exact wherever the
// seconds since 2001 are, which seconds since 1970 in a double are not.
double wholeSecondsSince1970(const Value& date);

// Whether a value, lying under `depth` containers, has a property-list form (isPropertyList).
bool isPropertyListAt(const Value& value, std::size_t depth);
// Whether an XML date can spell the date value.
bool xmlCanSpell(const Value& date);

// The bytes of a tree that isPropertyList accepted, or nothing when its reader would refuse
// them: more than kMaxTreeValues values, texts and data beyond kMaxTreeBytes, a file beyond
// kMaxFileBytes, and (XML) a date beyond its years.
std::optional<std::string> binaryPropertyListBytes(const Value& tree);
std::optional<std::string> xmlPropertyListText(const Value& tree);

// The tree of the bytes, or nothing when they are malformed, truncated or hostile: nested
// deeper than kMaxValueDepth, holding more than kMaxTreeValues values, referring to themselves,
// or (a binary list's shared objects counted at each use) expanding beyond kMaxTreeBytes or to
// more values than its size allows (mostExpandedValues).
std::optional<Value> parseBinaryPropertyList(std::string_view bytes);
std::optional<Value> parseXmlPropertyList(std::string_view text);

}  // namespace base::detail
