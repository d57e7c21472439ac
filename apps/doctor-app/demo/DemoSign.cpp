/*
 * Computes MD5 signs as hex and compares them with the one a request carries.
 */
#include "demo/DemoSign.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

#include "demo/DemoText.h"

namespace DemoSign {

std::string md5(const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    // Two digits keep a leading zero: byte 10 becomes "0a".
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

bool holds(const net::form::Pairs& parameters, const std::string& signedText, const std::string& apiKey) {
  // The key goes last, and the comparison is exact, so upper-case hex fails.
  return DemoText::parameter(parameters, "sign") == md5(signedText + apiKey);
}

base::Value refusal() { return {{"code", 1}, {"msg", kRefusalText}}; }

}  // namespace DemoSign
