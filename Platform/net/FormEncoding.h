#pragma once
// Query strings and form bodies: "key=value&key=value" with UTF-8 percent-escaping,
// pairs in the order given.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Value.h"

namespace net::form {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The members of an object, in insertion order. Values print as "%@" does; a null
// value sends its key alone. Anything but an object encodes as "".
std::string encode(const base::Value& parameters);
std::string encode(const Pairs& pairs);

// Splits and unescapes a query or form body: "+" is a space, "%XX" a byte; an escape
// that is not two hex digits stays as it is. A pair without "=" has an empty value.
Pairs decode(std::string_view text);
std::string unescape(std::string_view text);

// Adds an encoded query to an address: after "&" when it already holds a query, else after "?".
std::string appendQuery(const std::string& url, const std::string& query);

// The first value of `name`, or nothing.
const std::string* find(const Pairs& pairs, std::string_view name);

}  // namespace net::form
