#include "net/JsonReplyParser.h"

#include <string>

#include "base/JsonDepth.h"

namespace net {

JsonReplyParser::JsonReplyParser()
    : contentTypes_{"application/json", "text/json", "text/javascript", "text/html"} {}

ReplyParser::Result JsonReplyParser::parse(const Response& response) const {
  Result result;
  if (!response.isSuccessStatus()) {
    result.error = Error::httpStatus(response.status);
    return result;
  }
  std::string type = response.contentType();
  if (!contentTypes_.contains(type) && !(type.empty() && response.body.empty())) {
    result.error = Error::reply(Error::unacceptableContentType,
                                "Unacceptable content type: " + (type.empty() ? std::string("none") : type));
    return result;
  }
  if (response.body.empty() || response.body == " ") return result;
  if (!base::jsonDepthWithin(response.body)) {
    result.error = Error::reply(Error::invalidJson, "Invalid JSON in reply: nested deeper than " +
                                                        std::to_string(base::kMaxValueDepth) + " levels");
    return result;
  }
  try {
    result.object = base::Value::parse(response.body);
  } catch (const base::Value::parse_error& error) {
    // what() opens with the library's exception tag; the rest says where and why.
    std::string why = error.what();
    if (auto tag = why.find("] "); tag != std::string::npos) why.erase(0, tag + 2);
    result.error = Error::reply(Error::invalidJson, "Invalid JSON in reply: " + why);
  }
  return result;
}

}  // namespace net
