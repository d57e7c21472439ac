#pragma once
// Whether a text is written in Chinese characters only.

#include <string_view>

namespace NSStringValid {

// One or more characters, all from U+4E00 to U+9FA5.
bool isChinese(std::string_view text);
// A person's name: two to four UTF-16 units, each from U+4E00 to U+9FFF, so anything
// outside the basic plane (a surrogate pair), a letter, a digit, a space or a control
// character fails.
bool isChineseName(std::string_view name);

}  // namespace NSStringValid
