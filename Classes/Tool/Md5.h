#pragma once
// The digest every request signature is made of: MD5 written as 32 lower-case
// hexadecimal digits.

#include <string>
#include <string_view>

class Md5 {
 public:
  // The MD5 of the text's UTF-8 bytes up to, not including, its first zero byte.
  static std::string getMd5_32Bit_String(std::string_view text);
};
