#pragma once
// What came back for a request: the final status, headers in arrival order and the
// body held in memory (empty when the body went to a download file).

#include <cstdint>
#include <string>

#include "net/Request.h"

namespace net {

struct Response {
  int status = 0;
  Headers headers;
  std::string body;
  // The address that answered, after redirects.
  std::string url;
  // Body bytes the server announced (Content-Length), or -1.
  std::int64_t expectedLength = -1;

  std::string header(const std::string& name) const { return headerValue(headers, name); }
  // The media type without parameters, lower-cased: "application/json".
  std::string contentType() const;
  bool isSuccessStatus() const { return status >= 200 && status < 300; }
};

}  // namespace net
