#pragma once
// Building multi-line text.

#include <string>
#include <string_view>

namespace NSMutableStringExtension {

// Appends the line and a line end.
inline void appendLine(std::string& text, std::string_view line) {
  text += line;
  text += '\n';
}

}  // namespace NSMutableStringExtension
