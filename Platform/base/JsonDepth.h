#pragma once
// How deep outside data may nest. Copying, printing and comparing a value walk it
// recursively, so JSON nested deeper than any reply, settings file or message extension
// needs is refused as malformed before it becomes a value (parseJson and the reply parser
// do so), and a value built elsewhere is measured before it is copied.

#include <cstddef>
#include <string_view>

#include "base/Value.h"

namespace base {

inline constexpr std::size_t kMaxValueDepth = 512;

// True when the arrays and objects of JSON text nest no deeper than `limit`: one pass, no recursion.
bool jsonDepthWithin(std::string_view text, std::size_t limit = kMaxValueDepth);
// The same for a value already built (a peer's message extension), walked without recursion.
bool depthWithin(const Value& value, std::size_t limit = kMaxValueDepth);

}  // namespace base
