#pragma once
// Property lists: the files of resource pickers and cached first pages (XML), and
// the binary form that user defaults and keyed archives are stored in.
//
// A property list maps onto a Value as: dictionary -> object, array -> array,
// string -> string, integer -> integer (signed 64-bit), real -> float, boolean ->
// boolean, data -> binary without subtype (see dataValue), date -> binary with
// subtype kDateSubtype holding the seconds since 1970 as a little-endian double (see
// dateValue). Replies parsed
// from JSON never hold binary values, so neither can be mistaken for a reply's value.
// Null has no property-list form: a tree holding one is refused, as the phone did.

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

// A data value and a date value inside a Value.
Value dataValue(Bytes bytes);
Value dateValue(Date date);
bool isData(const Value& value);
bool isDate(const Value& value);
// The date of a date value; nothing for any other value.
std::optional<Date> dateFromValue(const Value& value);

// Whether every value in the tree has a property-list form: no null, integers within
// signed 64 bits, no NUL inside texts or keys, dates between 1933 and 2068 (the format
// counts 32-bit seconds from 2001).
bool isPropertyList(const Value& value);

// Writes the tree as an XML property list, atomically. Refused (false, the old file
// left as it was) when the tree is not a property list. XML dates keep whole seconds.
bool writePropertyList(const Value& value, const std::filesystem::path& path);

// Reads an XML or binary property list. Nothing for a missing, unreadable or corrupt
// file, or one whose root is not of the asked kind; logged once per file.
std::optional<Value> readPropertyList(const std::filesystem::path& path);
std::optional<Value> readPropertyListDictionary(const std::filesystem::path& path);
std::optional<Value> readPropertyListArray(const std::filesystem::path& path);

// The binary form in memory: nothing when the tree is not a property list, or when
// the bytes are not one.
std::optional<std::string> binaryPropertyList(const Value& value);
std::optional<Value> propertyListFromBytes(std::string_view bytes);

namespace detail {
// The parsed tree of XML or binary property-list bytes (a plist_t the caller frees
// with plist_free), or null. Trees nested deeper than any file of ours, or binary
// ones that refer to themselves or expand beyond reason, are refused before libplist
// sees them: its parser and its free recurse without limit. KeyedArchiver shares
// these with the readers and writers above.
void* parsePropertyList(std::string_view bytes);
// The node of a string, number, boolean, data or date (a plist_t), or null for any
// other value or one out of the format's range; and the Value of such a node.
void* scalarNode(const Value& value);
std::optional<Value> scalarValue(void* node);
}  // namespace detail

}  // namespace base
