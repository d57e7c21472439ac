#include "Tool/ApiReply.h"

#include <cmath>
#include <string_view>

#include "Tool/ToolTexts.h"
#include "base/CheckedNumber.h"

namespace {

namespace apiReplyTexts = ToolTexts::ApiReply;

}  // namespace

ApiReply::Code ApiReply::Code::of(const base::Value& code) {
  switch (code.type()) {
    case base::Value::value_t::number_integer:
    case base::Value::value_t::number_unsigned:
      return {Kind::Whole, base::checkedNumber<std::int64_t>(code)};
    case base::Value::value_t::number_float: {
      // Written with a fraction or an exponent. A zero so written may be a fraction too small
      // for a double (1e-400), so only a zero written as an integer is acceptance.
      const double number = code.get<double>();
      if (number == 0 || !std::isfinite(number) || std::trunc(number) != number) return {Kind::Other, std::nullopt};
      return {Kind::Whole, base::checkedNumber<std::int64_t>(number), false};
    }
    case base::Value::value_t::string: {
      // Decimal digits after an optional minus, of any length. A null code is an empty text
      // after the clean-up, and a blank one says no more.
      const std::string_view text = code.get_ref<const std::string&>();
      if (text.find_first_not_of(' ') == std::string_view::npos) return {};
      const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return {Kind::Other, std::nullopt};
      return {Kind::Whole, base::checkedNumber<std::int64_t>(text, base::NumberReading::Integer)};
    }
    case base::Value::value_t::null:
    case base::Value::value_t::discarded:
      return {};
    default:
      return {Kind::Other, std::nullopt};
  }
}

bool ApiReply::hasCode(const base::Value& reply) { return code(reply).isWhole(); }

ApiReply::Code ApiReply::code(const base::Value& reply) { return field(reply, "code"); }

ApiReply::Code ApiReply::field(const base::Value& reply, std::string_view key) { return Code::of(base::member(reply, key)); }

bool ApiReply::codeRefuses(const base::Value& reply) { return reply.is_object() && reply.contains("code") && code(reply) != 0; }

std::string ApiReply::message(const base::Value& reply) { return base::stringMember(reply, "msg"); }

ApiAnswer<const base::Value*> ApiReply::answer(const base::Value& reply) {
  using Envelope = ApiAnswer<const base::Value*>;
  const Code read = code(reply);
  if (!read.isWhole()) return Envelope::refused(apiReplyTexts::kBadReplyText, true);
  if (read != 0) return Envelope::refused(message(reply));
  return Envelope::accepted(&reply);
}
