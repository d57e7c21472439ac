#pragma once
// RSA in one PKCS #1 v1.5 block: a password's encryption with a public key, as it leaves the
// device in Base64, and its decryption with the private key (the embedded demo server checks
// passwords with it); and what a start needs to know of the keys it is given.

#include <optional>
#include <string>

namespace base::rsa {

// The cipher text of `text` in Base64 (no line breaks) under a PEM public key; nothing when the
// key is no RSA public key (logged) or the text does not fit in one block (a 1024-bit key's
// holds 117 bytes).
std::optional<std::string> encryptBase64(const std::string& text, const std::string& publicKeyPEM);
// The plain text of a Base64 cipher block under a PEM private key; nothing when the
// key or the block is not valid.
std::optional<std::string> decryptBase64(const std::string& base64, const std::string& privateKeyPEM);

// Whether a PEM text is an RSA public key, as a SubjectPublicKeyInfo ("PUBLIC KEY") or in
// PKCS #1 form ("RSA PUBLIC KEY").
bool isPublicKey(const std::string& publicKeyPEM);
// Whether that public key is the public half of the PEM private key, in whichever form it is written.
bool isPublicHalfOf(const std::string& publicKeyPEM, const std::string& privateKeyPEM);

}  // namespace base::rsa
