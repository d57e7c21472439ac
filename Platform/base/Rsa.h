#pragma once
// RSA private-key decryption of one PKCS #1 v1.5 block, the counterpart of the
// password encryption clients use (the embedded demo server checks passwords with it).

#include <optional>
#include <string>

namespace base::rsa {

// The plain text of a Base64 cipher block under a PEM private key; nothing when the
// key or the block is not valid.
std::optional<std::string> decryptBase64(const std::string& base64, const std::string& privateKeyPEM);

}  // namespace base::rsa
