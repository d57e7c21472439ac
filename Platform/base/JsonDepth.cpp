#include "base/JsonDepth.h"

#include <utility>
#include <vector>

namespace base {

bool jsonDepthWithin(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  JsonTextWalk walk;
  for (char c : text) {
    if (!walk.outside(c)) continue;
    if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    } else if (depth > limit && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      // Beyond the limit only the end of an empty container may follow: anything else
      // begins a value (or is malformed, which the parser refuses anyway).
      return false;
    } else if (c == '[' || c == '{') {
      ++depth;
    }
  }
  return true;
}

bool depthWithin(const Value& value, std::size_t limit) {
  std::vector<std::pair<const Value*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [next, depth] = pending.back();
    pending.pop_back();
    if (depth > limit) return false;
    if (!next->is_structured()) continue;
    for (const auto& child : *next) pending.emplace_back(&child, depth + 1);
  }
  return true;
}

}  // namespace base
