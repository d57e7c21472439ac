/*
 * Checks typed phones and passwords by length and characters, without changing them.
 */
#include "Account/AccountRules.h"

#include <algorithm>

#include "Tool/CommonTool.h"
#include "base/Text.h"

namespace {

// One block of the 1024-bit RSA key holds this many bytes of a password.
constexpr std::size_t kMaxEncryptedBytes = 117;
constexpr std::size_t kPhoneLength = 11;
constexpr std::size_t kMinPassword = 6;
constexpr std::size_t kMaxPassword = 16;

}  // namespace

bool AccountRules::isValidPhone(std::string_view phone) {
  // The length is tested first, so front() is never called on an empty text.
  return phone.size() == kPhoneLength && phone.front() == '1' &&
         std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool AccountRules::isValidPassword(std::string_view password) {
  const std::size_t length = base::text::utf16Length(password);
  return length >= kMinPassword && length <= kMaxPassword && CommonTool::checkStrIsSpecial(password);
}

// Counts bytes, not characters: 39 characters of three bytes make 117 and fit, 40 do not.
bool AccountRules::fitsEncryption(std::string_view password) { return password.size() <= kMaxEncryptedBytes; }
