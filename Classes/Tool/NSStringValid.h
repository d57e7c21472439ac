#pragma once
// Whether a text is written in Chinese characters only.

#include <string_view>

namespace NSStringValid {

// One or more characters, all from U+4E00 to U+9FA5.
bool isChinese(std::string_view text);

}  // namespace NSStringValid
