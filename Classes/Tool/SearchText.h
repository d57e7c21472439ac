#pragma once
// How a search reads what was typed into it, the one rule of every search of the application,
// a list filtered on the phone or a query the server answers: the words without the blank
// characters that a keyboard or a paste leaves around them (the one blank rule,
// base::text::trimmingBlank), so that "张 ", "　张" and "张\u200B" find what "张" finds and a
// blank text asks what an empty one asks.

#include <string>
#include <string_view>

namespace SearchText {

// The query of a typed text: the text without blank characters at either end.
std::string query(std::string_view typed);
// Whether `candidate` holds `wanted` (made by query() once for a whole list), letters' case
// kept; every text holds an empty query.
bool finds(std::string_view candidate, std::string_view wanted);

}  // namespace SearchText
