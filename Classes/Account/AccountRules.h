#pragma once
// The input rules of the account screens (registration, password recovery and change,
// phone binding) and the texts they show when a rule is broken.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

class AccountRules {
 public:
  static constexpr const char* kWrongPhoneText = "请输入正确手机号";
  static constexpr const char* kWrongPasswordText = "请输入6~16位字母、数字密码";
  static constexpr const char* kNoCodeText = "请输入验证码";
  // A reply that carries no `code` says nothing of success; the user is told so.
  static constexpr const char* kBadReplyText = "服务器返回数据异常，请稍后重试";
  // One block of the 1024-bit RSA key holds this many bytes of a password.
  static constexpr std::size_t kMaxEncryptedBytes = 117;

  // 11 characters, the first "1"; the others may be anything.
  static bool isValidPhone(std::string_view phone);
  // 6 to 16 characters, every one an ASCII letter or digit.
  static bool isValidPassword(std::string_view password);
  // Whether the password's UTF-8 form fits in one encryption block.
  static bool fitsEncryption(std::string_view password) { return password.size() <= kMaxEncryptedBytes; }
  // Fields are empty by length alone: white space counts as content.
  static bool isEmpty(std::string_view text) { return text.empty(); }
  // Whether a reply is an object that says how it went.
  static bool hasCode(const base::Value& reply);
  // What to tell the user of a reply that does not report success: kBadReplyText when it
  // carries no `code`, the server's `msg` when `code` is not 0; nothing on success.
  static std::optional<std::string> failureText(const base::Value& reply);
};
