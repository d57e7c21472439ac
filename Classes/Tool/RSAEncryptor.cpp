#include "Tool/RSAEncryptor.h"

#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>

#include "base/LastKept.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "base/Text.h"

namespace {

// PKCS #1 v1.5 padding takes 11 bytes of every block.
constexpr std::size_t kPaddingBytes = 11;

struct DecoderFree {
  void operator()(OSSL_DECODER_CTX* decoder) const { OSSL_DECODER_CTX_free(decoder); }
};
struct ContextFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using Key = std::shared_ptr<EVP_PKEY>;

Key readPublicKey(const std::string& pem) {
  EVP_PKEY* key = nullptr;
  // With no structure named, the decoder takes both the SubjectPublicKeyInfo and the PKCS #1 form.
  std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> decoder(OSSL_DECODER_CTX_new_for_pkey(
      &key, "PEM", nullptr, "RSA", OSSL_KEYMGMT_SELECT_PUBLIC_KEY, nullptr, nullptr));
  if (!decoder) return nullptr;
  auto data = reinterpret_cast<const unsigned char*>(pem.data());
  std::size_t length = pem.size();
  if (!OSSL_DECODER_from_data(decoder.get(), &data, &length)) return nullptr;
  return Key(key, EVP_PKEY_free);
}

// Setting up the decoder costs more than encrypting, and the application has one key; a key
// is only read from, so several threads may use it at once.
Key publicKey(const std::string& pem) {
  static base::LastKept<Key> kept;
  return kept.of(pem, readPublicKey);
}

}  // namespace

std::optional<std::string> RSAEncryptor::encryptString(const std::string& text, const std::string& publicKeyPEM) {
  const Key key = publicKey(publicKeyPEM);
  if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) {
    base::logError() << "RSA: the public key cannot be read";
    return std::nullopt;
  }
  auto blockBytes = static_cast<std::size_t>(EVP_PKEY_get_size(key.get()));
  if (text.size() + kPaddingBytes > blockBytes) return std::nullopt;

  std::unique_ptr<EVP_PKEY_CTX, ContextFree> context(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0) {
    base::logError() << "RSA: cannot set up the encryption";
    return std::nullopt;
  }
  std::string cipher(blockBytes, '\0');
  std::size_t cipherLength = cipher.size();
  if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &cipherLength,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) <= 0) {
    base::logError() << "RSA: the encryption failed";
    return std::nullopt;
  }
  cipher.resize(cipherLength);
  return base::text::base64Encode(cipher);
}

std::optional<std::string> RSAEncryptor::encryptString(const std::string& text) {
  return encryptString(text, base::Settings::shared().rsaPublicKeyPEM());
}
