#pragma once
// Turns a completed exchange into the object a caller's success block receives, or
// into an error for its failure block.

#include <optional>

#include "base/Value.h"
#include "net/Error.h"
#include "net/Response.h"

namespace net {

class ReplyParser {
 public:
  struct Result {
    // Null when the reply carries no object.
    base::Value object;
    std::optional<Error> error;
  };

  virtual ~ReplyParser() = default;
  virtual Result parse(const Response& response) const = 0;
};

}  // namespace net
