#pragma once
// How deep outside data may nest, one rule for every value (JSON, property lists, archives,
// user defaults): a value lies under at most kMaxValueDepth arrays and objects, so an empty
// one may lie at the limit and a scalar in it may not. Copying, printing and comparing a
// value walk it recursively, so JSON nested deeper is refused as malformed before it becomes
// a value (parseJson and the reply parser do so), and a value built elsewhere is measured
// before it is copied.

#include <cstddef>
#include <string_view>

#include "base/Value.h"

namespace base {

inline constexpr std::size_t kMaxValueDepth = 512;

// Where a walk of JSON text stands, one character at a time: inside a string (an escaped quote
// ends none) or among the values, where the quote that opens a string stands too.
class JsonTextWalk {
 public:
  // Takes the next character: true when it stands outside every string.
  bool outside(char c) {
    if (inString_) {
      if (escaped_)
        escaped_ = false;
      else if (c == '\\')
        escaped_ = true;
      else if (c == '"')
        inString_ = false;
      return false;
    }
    if (c == '"') inString_ = true;
    return true;
  }

 private:
  bool inString_ = false;
  bool escaped_ = false;
};

// True when no value of JSON text lies under more than `limit` arrays and objects: one pass, no recursion.
bool jsonDepthWithin(std::string_view text, std::size_t limit = kMaxValueDepth);
// The same for a value already built (a peer's message extension), walked without recursion.
bool depthWithin(const Value& value, std::size_t limit = kMaxValueDepth);

}  // namespace base
