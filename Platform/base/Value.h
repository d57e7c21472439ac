#pragma once
// Dynamic values: replies, parameters, property lists and user defaults. Insertion
// order is kept, so request parameters go out in the order the code adds them; an
// object finds a key without walking the others (base/InsertionOrderedMap.h).
// The readers below never throw and read leniently, as the phone's Foundation did.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/InsertionOrderedMap.h"

namespace base {

using Value = nlohmann::basic_json<InsertionOrderedMap>;

// Parses JSON text: the one reading of JSON from outside (replies, message extensions, stores,
// settings), which never throws. A number no double holds (1e309), and NaN, Infinity and
// -Infinity, are no number: null, read as a missing one is. A whole number past 64 bits is the
// text of its digits, so a text read from it keeps what was sent; so is a number written with a
// fraction that a double would round to a whole number (0.99999999999999999999), so that a
// number is whole (a number written with neither fraction nor exponent, or a double with no
// fraction) only where what was written is. Bad input gives a discarded
// value (is_discarded()): text that is no JSON or nests deeper than base/JsonDepth.h allows.
// `why`, when given, receives what was wrong and where.
Value parseJson(std::string_view text, std::string* why = nullptr);

// Number of a number, a text or a boolean through base/CheckedNumber.h; 0 for anything
// else and for a number outside the type, NaN or infinite. A fraction is cut towards zero.
// Texts read their leading number: "12abc" -> 12, " 7" -> 7, "abc" -> 0, "1.5e2" -> 150.
int intValue(const Value& v);
std::int64_t integerValue(const Value& v);
double doubleValue(const Value& v);
// A number is true when not zero; a text when it starts with 1-9 or Y/y/T/t (after spaces).
bool boolValue(const Value& v);

// Texts read as NSString does: after leading white space, an optional sign and
// digits; intValue and integerValue stop at the first non-digit ("1.5e2" -> 1);
// doubleValue also takes a fraction and an exponent. Beyond the type is 0.
int intValue(std::string_view text);
std::int64_t integerValue(std::string_view text);
double doubleValue(std::string_view text);
// True when, after white space, an optional sign and zeros, the text starts with 1-9 or Y/y/T/t.
bool boolValue(std::string_view text);

// A literal or std::string converts to both a Value and a string_view; these pick the text reading.
inline int intValue(const std::string& text) { return intValue(std::string_view(text)); }
inline int intValue(const char* text) { return intValue(std::string_view(text)); }
inline std::int64_t integerValue(const std::string& text) { return integerValue(std::string_view(text)); }
inline std::int64_t integerValue(const char* text) { return integerValue(std::string_view(text)); }
inline double doubleValue(const std::string& text) { return doubleValue(std::string_view(text)); }
inline double doubleValue(const char* text) { return doubleValue(std::string_view(text)); }
inline bool boolValue(const std::string& text) { return boolValue(std::string_view(text)); }
inline bool boolValue(const char* text) { return boolValue(std::string_view(text)); }

// Text of a value as "%@" prints it: texts as they are, integers without decimals,
// doubles in the shortest form (3.0 -> "3", 0.1 -> "0.1"), booleans as "1"/"0",
// null as "" and containers as compact JSON. A double takes the fewest digits that
// read back to the same number, laid out as "%.17g" lays them out: plain up to 17
// integer digits, exponent form beyond and below 1e-4 (1e20 -> "1e+20",
// 1.5e-7 -> "1.5e-07"); nan, inf and -inf as printf prints them.
std::string stringValue(const Value& v);
std::string stringValue(double number);

// Safe access: a member of an object or an element of an array, or a null value.
const Value& member(const Value& object, std::string_view key);
const Value& at(const Value& array, std::size_t index);
// Text of a member, or "" when missing or null.
std::string stringMember(const Value& object, std::string_view key);

}  // namespace base
