#pragma once
// Accepts any content type with status 200-299 and hands the body over untouched, as
// a text value holding its bytes; the caller reads them itself.

#include "net/ReplyParser.h"

namespace net {

class RawDataReplyParser : public ReplyParser {
 public:
  Result parse(const Response& response) const override;
};

}  // namespace net
