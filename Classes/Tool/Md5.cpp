#include "Tool/Md5.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

std::string Md5::getMd5_32Bit_String(std::string_view text) {
  // The phone hashed a C string, so a zero byte ends the input.
  text = text.substr(0, text.find('\0'));
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
  std::string hex;
  hex.reserve(2 * length);
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}
