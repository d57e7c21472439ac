#pragma once
// Property lists: the files of resource pickers and cached first pages (XML), and
// the binary form that user defaults and keyed archives are stored in.
//
// A property list maps onto a Value as: dictionary -> object, array -> array,
// string -> string (NULs and all), integer -> integer (signed 64-bit, unsigned where
// it does not fit), real -> float, boolean -> boolean, data -> binary without subtype
// (see dataValue), date -> binary with subtype kDateSubtype holding the formats' own count,
// the seconds since 2001-01-01 00:00:00 UTC, as a little-endian double (see dateValue), so
// that a date read is written again to the same bits. Replies parsed from JSON never hold
// binary values, so neither can be mistaken for a reply's value. Null has no
// property-list form: a tree holding one is refused, as the phone did.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Value.h"

namespace base {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kDateSubtype = 0xDA;

// A data value and a date value inside a Value. A Date counts seconds from 1970 and a date
// value from 2001, each in a double, so a Date made a date value keeps what a file can hold
// of it (0.1 s after 1970 becomes 0.10000002384185791), and a date value read from a file
// keeps every bit of it.
Value dataValue(Bytes bytes);
Value dateValue(Date date);
bool isData(const Value& value);
bool isDate(const Value& value);
// The date of a date value; nothing for any other value.
std::optional<Date> dateFromValue(const Value& value);

// Whether every value in the tree has a property-list form: no null, texts and keys in
// UTF-8, finite dates, no value under more than kMaxValueDepth containers.
bool isPropertyList(const Value& value);

// Writes the tree as an XML property list, atomically. Refused (false, the old file
// left as it was) when the tree is not a property list, holds a date beyond the years
// 0000 to 9999 that an XML date spells, or comes to more than the reader takes (more than
// 3 Mi values, texts and data beyond 64 MiB counted at each use, a file beyond 64 MiB). XML
// dates keep whole seconds, cut toward the past.
bool writePropertyList(const Value& value, const std::filesystem::path& path);

// Reads an XML or binary property list. Nothing for a missing, unreadable or corrupt
// file (a malformed or truncated node, nesting or sharing beyond any file of ours, more
// values than any tree may hold), or one whose root is not of the asked kind; logged once
// per file. Whatever reads writes back: in binary always, in XML but for a binary date
// beyond its years.
std::optional<Value> readPropertyList(const std::filesystem::path& path);
std::optional<Value> readPropertyListDictionary(const std::filesystem::path& path);
std::optional<Value> readPropertyListArray(const std::filesystem::path& path);

// The binary form in memory: nothing when the tree is not a property list or comes to more
// than the reader takes (as writePropertyList), or when the bytes are not one.
std::optional<std::string> binaryPropertyList(const Value& value);
std::optional<Value> propertyListFromBytes(std::string_view bytes);

}  // namespace base
