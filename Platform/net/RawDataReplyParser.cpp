/*
 * Judges a reply by status alone; a failed one yields just the error, without its body.
 */
#include "net/RawDataReplyParser.h"

namespace net {

ReplyParser::Result RawDataReplyParser::parse(const Response& response) const {
  Result result;
  if (!response.isSuccessStatus()) {
    result.error = Error::httpStatus(response.status);
  } else {
    result.object = response.body;
  }
  return result;
}

}  // namespace net
