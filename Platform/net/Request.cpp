/*
 * Looks up and sets headers in an ordered list, tests address schemes and shortens addresses for
 * logs.
 */
#include "net/Request.h"

#include <strings.h>

namespace net {

std::string headerValue(const Headers& headers, const std::string& name) {
  for (const auto& [key, value] : headers)
    if (::strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return {};
}

void setHeader(Headers& headers, const std::string& name, std::string value) {
  for (auto& [key, existing] : headers) {
    if (::strcasecmp(key.c_str(), name.c_str()) == 0) {
      // Only the first match changes, keeping its place and spelling; later duplicates stay.
      existing = std::move(value);
      return;
    }
  }
  headers.emplace_back(name, std::move(value));
}

bool isWebAddress(const std::string& url) {
  return ::strncasecmp(url.c_str(), "http://", 7) == 0 || ::strncasecmp(url.c_str(), "https://", 8) == 0;
}

std::string Request::loggedAddress() const {
  if (!carriesSecret()) return url;
  return url.substr(0, url.find_first_of("?#")) + " (its query left out: it carries a secret)";
}

}  // namespace net
