#pragma once
// The two property-list formats, binary and XML, read and written by our own code so that
// every value a format holds comes back exactly: dates as the format's seconds from 2001,
// integers over the whole signed and unsigned 64-bit range, texts with their length.
// Internal to base: PropertyList.h is the interface.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base::detail {

// The formats count dates from 2001-01-01 00:00:00 UTC, and a date value holds that count.
inline constexpr std::int64_t kSecondsFrom1970To2001 = 978307200;
// Deeper trees than any file of ours are taken as hostile: every reader and writer takes a
// value under at most this many containers, and none deeper.
inline constexpr int kMaxPropertyListDepth = 512;

// The whole seconds since 1970 of the earliest and latest dates an XML date can spell
// (0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z).
inline constexpr std::int64_t kFirstXmlDate = -62135596800;
inline constexpr std::int64_t kLastXmlDate = 253402300799;

// A date value of the formats' own seconds, and the seconds of a date value (isDate).
Value dateValueSince2001(double seconds);
double secondsSince2001(const Value& date);

// The whole seconds since 1970 of a date value, cut toward the past: exact wherever the
// seconds since 2001 are, which seconds since 1970 in a double are not.
double wholeSecondsSince1970(const Value& date);

// The bytes of a tree that isPropertyList accepted.
std::string binaryPropertyListBytes(const Value& tree);
std::string xmlPropertyListText(const Value& tree);

// The tree of the bytes, or nothing when they are malformed, truncated or hostile: nested
// deeper than kMaxPropertyListDepth, referring to themselves, or (a binary list's shared
// objects counted at each use) expanding to far more than its own size.
std::optional<Value> parseBinaryPropertyList(std::string_view bytes);
std::optional<Value> parseXmlPropertyList(std::string_view text);

}  // namespace base::detail
