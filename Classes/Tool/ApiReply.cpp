#include "Tool/ApiReply.h"

#include <string_view>

#include "Tool/ToolTexts.h"

namespace {

namespace apiReplyTexts = ToolTexts::ApiReply;

// A code sent as text must be a whole number: blank or other text says nothing of success.
bool isWholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool ApiReply::hasCode(const base::Value& reply) {
  if (!reply.is_object()) return false;
  const base::Value& code = base::member(reply, "code");
  return code.is_number() || (code.is_string() && isWholeNumber(code.get_ref<const std::string&>()));
}

int ApiReply::code(const base::Value& reply) { return base::intValue(base::member(reply, "code")); }

std::string ApiReply::message(const base::Value& reply) { return base::stringMember(reply, "msg"); }

ApiAnswer<const base::Value*> ApiReply::answer(const base::Value& reply) {
  using Envelope = ApiAnswer<const base::Value*>;
  if (!hasCode(reply)) return Envelope::refused(apiReplyTexts::kBadReplyText, true);
  if (code(reply) != 0) return Envelope::refused(message(reply));
  return Envelope::accepted(&reply);
}
