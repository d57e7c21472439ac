#pragma once
// Shared by the IM client's and the loopback hub's source files only; callers include Client.h.

#include <string>
#include <utility>

#include "services/im/Error.h"

namespace services::im {

inline Error makeError(Error::Code code, std::string description) { return Error{code, std::move(description)}; }

}  // namespace services::im
