#pragma once
// The longest text an alert or an overlay shows. Their texts are often a server's message,
// and a reply of megabytes is no message: it is cut, whole characters kept, and ends in "…".

#include <cstddef>
#include <string>

namespace ui {

inline constexpr std::size_t kMaxShownTextLength = 500;

// `text` as it is shown: itself up to kMaxShownTextLength UTF-16 units, else cut.
std::string shownText(std::string text);

}  // namespace ui
