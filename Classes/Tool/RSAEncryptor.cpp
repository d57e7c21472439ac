/*
 * Leaves the encryption to base::rsa; the short form reads the key from the settings at each call
 * and keeps no copy.
 */
#include "Tool/RSAEncryptor.h"

#include "base/Rsa.h"
#include "base/Settings.h"

std::optional<std::string> RSAEncryptor::encryptString(const std::string& text, const std::string& publicKeyPEM) {
  return base::rsa::encryptBase64(text, publicKeyPEM);
}

std::optional<std::string> RSAEncryptor::encryptString(const std::string& text) {
  return encryptString(text, base::Settings::shared().rsaPublicKeyPEM());
}
