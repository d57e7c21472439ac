#pragma once
// The requests that change something on the API server: an account, a password, a
// friendship, points, a record, a post. While offline the session client may answer a
// reading request with its stored reply, but never one of these: an old success would
// claim a change that was never sent. A new endpoint that writes is added here.

#include <string_view>

#include "base/Value.h"

class StateChangingRequests {
 public:
  // `path` relative to the API base (it may carry a query part); the operation is picked
  // by `command`, `c` with `a`, `a` with `m` or `func`, from that query or the parameters.
  static bool contains(std::string_view path, const base::Value& parameters);
};
