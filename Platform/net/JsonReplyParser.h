#pragma once
// Reads a reply as JSON: status 200-299 and a content type of "application/json",
// "text/json", "text/javascript" or "text/html" (none at all only for an empty body).
// An empty body, or a single blank, gives no object and no error.

#include <set>
#include <string>

#include "net/ReplyParser.h"

namespace net {

class JsonReplyParser : public ReplyParser {
 public:
  JsonReplyParser();
  Result parse(const Response& response) const override;

  const std::set<std::string>& acceptableContentTypes() const { return contentTypes_; }

 private:
  std::set<std::string> contentTypes_;
};

}  // namespace net
