#pragma once
// The input rules of the account screens (registration, password recovery and change,
// phone binding) and the texts they show when a rule is broken.

#include <cstddef>
#include <string>
#include <string_view>

class AccountRules {
 public:
  static constexpr const char* kWrongPhoneText = "请输入正确手机号";
  static constexpr const char* kWrongPasswordText = "请输入6~16位字母、数字密码";
  static constexpr const char* kNoCodeText = "请输入验证码";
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
};
