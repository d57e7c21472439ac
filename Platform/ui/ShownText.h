#pragma once
// The longest text an alert, an overlay, a row or a bubble shows. Their texts are often a
// server's message or a peer's, and megabytes are no message: they are cut, whole
// characters kept, and end in "…".

#include <cstddef>
#include <string>

namespace ui {

inline constexpr std::size_t kMaxShownTextLength = 500;
// A row shows a line or two of a text or a name that came from outside: no more is laid out.
inline constexpr std::size_t kMaxRowTextLength = 200;
// A chat bubble lays out at most this much of a message; the rest stays with the message.
inline constexpr std::size_t kMaxBubbleTextLength = 5000;

// `text` as it is shown: itself up to `maxLength` UTF-16 units, else cut.
std::string shownText(std::string text, std::size_t maxLength = kMaxShownTextLength);

}  // namespace ui
