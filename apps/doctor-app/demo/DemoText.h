#pragma once
// What the demo's routes share about the texts a request carries.

#include <string_view>

namespace DemoText {

// Whether `text` holds nothing but white space and line breaks (the empty text too): a text
// the demo refuses to store, as a server refuses an empty one.
bool isBlank(std::string_view text);

}  // namespace DemoText
