#include "base/Rsa.h"

#include <memory>

#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "base/LastKept.h"
#include "base/Log.h"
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

Key readPublicKey(const std::string& pem) {
  EVP_PKEY* key = nullptr;
  // With no structure named, the decoder takes both the SubjectPublicKeyInfo and the PKCS #1 form.
  std::unique_ptr<OSSL_DECODER_CTX, decltype(&OSSL_DECODER_CTX_free)> decoder(
      OSSL_DECODER_CTX_new_for_pkey(&key, "PEM", nullptr, "RSA", OSSL_KEYMGMT_SELECT_PUBLIC_KEY, nullptr, nullptr),
      OSSL_DECODER_CTX_free);
  if (!decoder) return nullptr;
  auto data = reinterpret_cast<const unsigned char*>(pem.data());
  std::size_t length = pem.size();
  if (!OSSL_DECODER_from_data(decoder.get(), &data, &length)) return nullptr;
  return Key(key, EVP_PKEY_free);
}

// Setting up the decoder costs more than encrypting, and the application has one key; a key
// is only read from, so several threads may use it at once.
Key publicKey(const std::string& pem) {
  static LastKept<Key> kept;
  return kept.of(pem, readPublicKey);
}

// PKCS #1 v1.5 padding takes 11 bytes of every block.
constexpr std::size_t kPaddingBytes = 11;

}  // namespace

std::optional<std::string> encryptBase64(const std::string& text, const std::string& publicKeyPEM) {
  const Key key = publicKey(publicKeyPEM);
  if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) {
    logError() << "RSA: the public key cannot be read";
    return std::nullopt;
  }
  auto blockBytes = static_cast<std::size_t>(EVP_PKEY_get_size(key.get()));
  if (text.size() + kPaddingBytes > blockBytes) return std::nullopt;
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
      EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr), EVP_PKEY_CTX_free);
  if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0) {
    logError() << "RSA: cannot set up the encryption";
    return std::nullopt;
  }
  std::string cipher(blockBytes, '\0');
  std::size_t cipherLength = cipher.size();
  if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &cipherLength,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) <= 0) {
    logError() << "RSA: the encryption failed";
    return std::nullopt;
  }
  cipher.resize(cipherLength);
  return text::base64Encode(cipher);
}

bool isPublicKey(const std::string& publicKeyPEM) { return publicKey(publicKeyPEM) != nullptr; }

bool isPublicHalfOf(const std::string& publicKeyPEM, const std::string& privateKeyPEM) {
  const Key publicHalf = readPublicKey(publicKeyPEM);
  const Key whole = readPrivateKey(privateKeyPEM);
  return publicHalf && whole && EVP_PKEY_eq(publicHalf.get(), whole.get()) == 1;
}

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
