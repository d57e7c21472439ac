#pragma once
// The input rules of the account screens (registration, password recovery and change,
// phone binding); the texts they show when a rule is broken are in AccountTexts.

#include <string_view>

class AccountRules {
 public:
  // 11 ASCII digits, the first "1", as the key rule leaves a phone (NSStringExtension::trim): one
  // typed in full width is folded to these before it is judged, and any other character is no
  // phone's, whatever its count of UTF-16 units.
  static bool isValidPhone(std::string_view phone);
  // 6 to 16 characters, every one an ASCII letter or digit.
  static bool isValidPassword(std::string_view password);
  // Whether the password's UTF-8 form fits in one encryption block.
  static bool fitsEncryption(std::string_view password);
  // Fields are empty by length alone: a phone or a code is read without the blank characters
  // around it (NSStringExtension::trim), so blanks alone are empty; a password is a secret read
  // as typed, whose blanks are content (and break its rule).
  static bool isEmpty(std::string_view text) { return text.empty(); }
};
