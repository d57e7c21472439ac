#pragma once
// Reads the envelope of the API server's replies as every caller does: `code` 0 is
// success, anything else a refusal whose `msg` is shown; the payload is `data` or `list`.

#include <string>

#include "base/Value.h"

class ApiReply {
 public:
  // `code` as an integer, from a number or a text; missing, null and "" read as 0.
  static int code(const base::Value& reply);
  // An object whose `code` reads as 0. A reply of another kind (an array, a text, no
  // reply at all) is a failure, so the screen shows its failure text instead of reading
  // a payload that is not there.
  static bool isSuccess(const base::Value& reply);
  // `msg` as text; "" when missing or null.
  static std::string message(const base::Value& reply);
};
