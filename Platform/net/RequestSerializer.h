#pragma once
// Builds requests as the phone's HTTP client did: for GET, HEAD and DELETE the
// parameters form the query, any other method sends them as an
// application/x-www-form-urlencoded body. The headers, time-out and cache policy set
// here go with every request built afterwards.

#include <string>
#include <vector>

#include "base/Value.h"
#include "net/CachePolicy.h"
#include "net/MultipartForm.h"
#include "net/Request.h"

namespace net {

class RequestSerializer {
 public:
  void setValue(const std::string& value, const std::string& header);
  const Headers& headers() const { return headers_; }

  double timeoutInterval() const { return timeout_; }
  void setTimeoutInterval(double seconds) { timeout_ = seconds; }

  CachePolicy cachePolicy() const { return cachePolicy_; }
  void setCachePolicy(CachePolicy policy) { cachePolicy_ = policy; }

  // `parameters` is an object whose pairs go out in insertion order (null: none).
  Request request(const std::string& method, const std::string& url, const base::Value& parameters) const;
  // A POST of the parameters as plain fields followed by the file parts.
  Request multipartRequest(const std::string& url, const base::Value& parameters, std::vector<FilePart> files) const;

 private:
  Headers headers_;
  double timeout_ = 60;
  CachePolicy cachePolicy_ = CachePolicy::reload;
};

}  // namespace net
