#pragma once
// What the demo's routes share about the texts a request carries.

#include <string>
#include <string_view>

namespace DemoText {

// Whether `text` is blank as the application's forms judge it (base::text::isBlank): white
// space, line breaks and zero-width characters only, or nothing. A text the demo refuses to
// store, as a server refuses an empty one.
bool isBlank(std::string_view text);

// The words a search matches: `text` without the white space (U+3000 too) and line breaks
// around it, as a service trims the query the application sends as typed.
std::string query(std::string_view text);

}  // namespace DemoText
