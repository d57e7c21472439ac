#pragma once
// What the demo's routes share about the texts a request carries.

#include <string>
#include <string_view>

#include "net/FormEncoding.h"

namespace DemoText {

// The value a request sent for `name`, or an empty text when it sent none.
std::string parameter(const net::form::Pairs& parameters, std::string_view name);

// Whether `text` is blank as the application's forms judge it (base::text::isBlank): nothing
// but characters that show nothing. A text the demo refuses to store, as a server refuses an
// empty one.
bool isBlank(std::string_view text);

// The words a search matches, or a name is found by: `text` without the blank characters
// around it (white space, U+3000, zero-width and format marks), as a service trims the query
// the application sends as typed.
std::string query(std::string_view text);

// A value the demo keeps, compares or finds an account by as a key (a phone, a code, a group's
// name): the application's one key rule (base::text::keyText), the blanks around it gone and its
// full-width digits, letters and signs read as ASCII, as a service reads what a keyboard typed.
std::string key(std::string_view text);

}  // namespace DemoText
