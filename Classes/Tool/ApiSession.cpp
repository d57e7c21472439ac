/*
 * Holds the installed reader in a function-local static, so it exists from its first use on,
 * whatever the initialisation order.
 */
#include "Tool/ApiSession.h"

#include <utility>

namespace {
ApiSession::PidReader& reader() {
  static ApiSession::PidReader installed;
  return installed;
}
}  // namespace

std::string ApiSession::pid() { return reader() ? reader()() : std::string(); }

// The leading :: reaches the function above, which the parameter of the same name hides.
void ApiSession::setPidReader(PidReader reader) { ::reader() = std::move(reader); }
