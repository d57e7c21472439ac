#pragma once
// The input rules of the account screens (registration, password recovery and change,
// phone binding); the texts they show when a rule is broken are in AccountTexts.

#include <string_view>

class AccountRules {
 public:
  // 11 characters, the first "1"; the others may be anything.
  static bool isValidPhone(std::string_view phone);
  // 6 to 16 characters, every one an ASCII letter or digit.
  static bool isValidPassword(std::string_view password);
  // Whether the password's UTF-8 form fits in one encryption block.
  static bool fitsEncryption(std::string_view password);
  // Fields are empty by length alone: white space counts as content.
  static bool isEmpty(std::string_view text) { return text.empty(); }
};
