#include "Tool/ApiReply.h"

#include "Tool/ToolTexts.h"

namespace {

namespace texts = ToolTexts::ApiReply;

}  // namespace

bool ApiReply::hasCode(const base::Value& reply) {
  if (!reply.is_object()) return false;
  const base::Value& code = base::member(reply, "code");
  return code.is_number() || (code.is_string() && !code.get_ref<const std::string&>().empty());
}

int ApiReply::code(const base::Value& reply) { return base::intValue(base::member(reply, "code")); }

std::string ApiReply::message(const base::Value& reply) { return base::stringMember(reply, "msg"); }

ApiAnswer<base::Value> ApiReply::answer(const base::Value& reply) {
  if (!hasCode(reply)) return ApiAnswer<base::Value>::refused(texts::kBadReplyText, true);
  if (code(reply) != 0) return ApiAnswer<base::Value>::refused(message(reply));
  return ApiAnswer<base::Value>::accepted(reply);
}
