#pragma once
// Which endpoint a request to the API server addresses: the script's path under the
// API base and the parameters that pick the operation inside that script ("command",
// or "c" with "a", or "a" with "m", or "func"), read from the query, then the form.
// The loopback servers route by it.

#include <string>
#include <string_view>

#include "net/FormEncoding.h"

namespace net {

struct ApiRoute {
  // The path every API address starts with on the server.
  static constexpr std::string_view kApiBasePath = "/app/1.1/";

  std::string path;      // "club/doctorApp.interface.php": the API base path, or else the leading "/", removed
  std::string selector;  // "command=login", "c=article&a=list", "a=chat&m=patientList", "func=x", or ""

  // The route of a request to `requestPath` carrying `query` and `form` parameters.
  static ApiRoute of(std::string_view requestPath, const form::Pairs& query, const form::Pairs& form);
  // Reads a key as key() writes it: "path" or "path?selector".
  static ApiRoute parse(std::string_view key);
  std::string key() const { return selector.empty() ? path : path + "?" + selector; }

  bool operator==(const ApiRoute&) const = default;
};

}  // namespace net
