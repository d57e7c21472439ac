#pragma once
// How passwords leave the device: their UTF-8 bytes encrypted in one block with the
// application's RSA public key (PKCS #1 v1.5 padding), sent as Base64 text without
// line breaks. One block of a 1024-bit key holds at most 117 bytes.

#include <optional>
#include <string>

class RSAEncryptor {
 public:
  // The cipher text in Base64; nothing when the key is no RSA public key in PEM form
  // ("PUBLIC KEY" or "RSA PUBLIC KEY") or the text does not fit in one block.
  static std::optional<std::string> encryptString(const std::string& text, const std::string& publicKeyPEM);
  // With the application's key (the setting RSAPublicKeyPEM).
  static std::optional<std::string> encryptString(const std::string& text);
};
