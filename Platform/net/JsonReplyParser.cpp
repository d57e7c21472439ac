/*
 * Checks a reply in order, status, then content type, then body, and stops at the first failure,
 * so a 500 with a JSON body reports only its status.
 */
#include "net/JsonReplyParser.h"

#include <string>

#include "base/Value.h"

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
  // The match is exact. A reply without a type passes only with a zero-length body; a single blank
  // without one is refused here.
  if (!contentTypes_.contains(type) && !(type.empty() && response.body.empty())) {
    result.error = Error::reply(Error::unacceptableContentType,
                                "Unacceptable content type: " + (type.empty() ? std::string("none") : type));
    return result;
  }
  if (response.body.empty() || response.body == " ") return result;
  std::string why;
  result.object = base::parseJson(response.body, &why);
  if (result.object.is_discarded()) {
    // A discarded value must not reach callers, so null replaces it.
    result.object = nullptr;
    result.error = Error::reply(Error::invalidJson, "Invalid JSON in reply: " + why);
  }
  return result;
}

}  // namespace net
