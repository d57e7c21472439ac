#pragma once
// User defaults that the shared tools read and the shell writes.

#include <string_view>

namespace ToolKeys {

// User default: YES from the first start of a new version on; the "我的" tab and the bar
// buttons made with the sign-in dot show a dot while it holds.
inline constexpr std::string_view kSignIn = "signIn";

}  // namespace ToolKeys
