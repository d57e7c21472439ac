#include "Account/AccountRules.h"

#include "Tool/CommonTool.h"
#include "base/Text.h"

namespace {
constexpr std::size_t kPhoneLength = 11;
constexpr std::size_t kMinPassword = 6;
constexpr std::size_t kMaxPassword = 16;
}  // namespace

bool AccountRules::isValidPhone(std::string_view phone) {
  return base::text::utf16Length(phone) == kPhoneLength && phone.front() == '1';
}

bool AccountRules::isValidPassword(std::string_view password) {
  const std::size_t length = base::text::utf16Length(password);
  return length >= kMinPassword && length <= kMaxPassword && CommonTool::checkStrIsSpecial(password);
}
