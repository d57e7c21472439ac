#include "base/Rsa.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "base/LastKept.h"
#include "base/Text.h"

namespace base::rsa {

namespace {

using Key = std::shared_ptr<EVP_PKEY>;

Key readPrivateKey(const std::string& pem) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  if (!bio) return nullptr;
  return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
}

// Reading a key costs more than decrypting with it, and a server decrypts with one key; a
// key is only read from, so several threads may use it at once.
Key privateKey(const std::string& pem) {
  static LastKept<Key> kept;
  return kept.of(pem, readPrivateKey);
}

}  // namespace

std::optional<std::string> decryptBase64(const std::string& base64, const std::string& privateKeyPEM) {
  auto cipher = text::base64Decode(base64);
  if (!cipher || cipher->empty()) return std::nullopt;
  const Key key = privateKey(privateKeyPEM);
  if (!key) return std::nullopt;
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                      EVP_PKEY_CTX_free);
  if (!context || EVP_PKEY_decrypt_init(context.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0)
    return std::nullopt;
  std::string plain(static_cast<std::size_t>(EVP_PKEY_get_size(key.get())), '\0');
  std::size_t length = plain.size();
  if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                       reinterpret_cast<const unsigned char*>(cipher->data()), cipher->size()) <= 0)
    return std::nullopt;
  plain.resize(length);
  return plain;
}

}  // namespace base::rsa
