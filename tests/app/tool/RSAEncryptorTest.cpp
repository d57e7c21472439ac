/*
 * Checks RSA encryption of short texts by round trip: a text goes into
 * RSAEncryptor::encryptString, and the Base64 that comes back is decrypted with the matching
 * private key and compared. When a test passes no key, the one in the settings is used, and the
 * demo private key must open the result. pemOf turns OpenSSL key objects into PEM text, so that
 * tests can compare a key with the settings or pass one in explicitly. The fixture gives each test
 * a Sandbox, through which one test replaces the key in the settings.
 */
#include "Tool/RSAEncryptor.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/encoder.h>

#include <cstdio>
#include <memory>

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Rsa.h"
#include "base/Settings.h"
#include "base/Text.h"
#include "support/DemoKey.h"
#include "support/Sandbox.h"

namespace {

std::optional<std::string> decrypt(const std::string& base64) {
  return testing_support::decryptWithDemoKey(base64);
}

// The PEM text of part of `key` (OSSL_KEYMGMT_SELECT_*) in the named structure; empty when
// it cannot be written.
std::string pemOf(EVP_PKEY* key, int selection, const char* structure) {
  // A context may be created even when no encoder fits the request, so a non-null pointer alone
  // proves nothing; the call that writes the data decides.
  std::unique_ptr<OSSL_ENCODER_CTX, decltype(&OSSL_ENCODER_CTX_free)> encoder(
      OSSL_ENCODER_CTX_new_for_pkey(key, selection, "PEM", structure, nullptr), OSSL_ENCODER_CTX_free);
  // Starting from a null pointer makes the encoder allocate the buffer itself. It then belongs to
  // this function, which copies it into the string and releases it with OPENSSL_free.
  unsigned char* data = nullptr;
  std::size_t size = 0;
  if (!encoder || !OSSL_ENCODER_to_data(encoder.get(), &data, &size)) return std::string();
  std::string text(reinterpret_cast<char*>(data), size);
  OPENSSL_free(data);
  return text;
}

struct RSAEncryptorTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

TEST_F(RSAEncryptorTest, APasswordEncryptedWithTheApplicationKeyDecryptsWithTheDemoPrivateKey) {
  // PKCS #1 v1.5 padding takes at least 11 bytes of the block, so a 128-byte key leaves 117 for
  // text: the third entry fills it exactly, the last leaves it empty.
  for (const std::string& password : std::vector<std::string>{"abc123", "密码Pa55", std::string(117, 'x'), ""}) {
    auto encrypted = RSAEncryptor::encryptString(password);
    ASSERT_TRUE(encrypted) << password;
    // Base64 writes 4 characters for every 3 bytes begun: 128 bytes make 43 groups, and 43 * 4 =
    // 172.
    EXPECT_EQ(encrypted->size(), 172u) << "one 128-byte block as Base64";
    EXPECT_EQ(encrypted->find('\n'), std::string::npos) << "no line breaks";
    EXPECT_EQ(decrypt(*encrypted), password);
  }
  EXPECT_NE(RSAEncryptor::encryptString("abc123"), RSAEncryptor::encryptString("abc123"))
      << "PKCS #1 v1.5 pads with random bytes";
}

TEST_F(RSAEncryptorTest, TextBeyondOneBlockAndKeysThatAreNoRsaPublicKeyAreRefused) {
  // One byte over the limit: 118 + 11 = 129, which no longer fits in 128.
  EXPECT_FALSE(RSAEncryptor::encryptString(std::string(118, 'x')));
  std::string chinese;
  for (int i = 0; i < 39; ++i) chinese += "医";
  EXPECT_TRUE(RSAEncryptor::encryptString(chinese)) << "39 characters of three bytes are 117 bytes";
  EXPECT_FALSE(RSAEncryptor::encryptString(chinese + "医")) << "the block counts bytes, not characters";
  EXPECT_FALSE(RSAEncryptor::encryptString("abc", ""));
  EXPECT_FALSE(RSAEncryptor::encryptString("abc", "-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n"));

  // This comes last because the one-argument calls above take their key from the settings and need
  // it intact.
  sandbox.setSettings({{"RSAPublicKeyPEM", ""}});
  EXPECT_FALSE(RSAEncryptor::encryptString("abc123")) << "no key set: nothing is sent in the clear";
}

TEST_F(RSAEncryptorTest, TheSettingsHoldTheDemoPairsPublicKeyAndItsPkcs1FormServesAsWell) {
  auto pem = base::files::read(base::Bundle::main().resourcePath() / "demo" / "demo-only-rsa-private.pem");
  ASSERT_TRUE(pem);
  // The BIO reads straight from the string's memory without copying it, so `pem` must outlive
  // `in`.
  std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size())), BIO_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr),
                                                          EVP_PKEY_free);
  ASSERT_TRUE(key);
  EXPECT_EQ(EVP_PKEY_get_bits(key.get()), 1024);

  auto publicPem = [&](const char* structure) { return pemOf(key.get(), OSSL_KEYMGMT_SELECT_PUBLIC_KEY, structure); };
  // The whole text is compared, so the setting must match the encoder's output down to its line
  // breaks, not merely hold the same key.
  EXPECT_EQ(publicPem("SubjectPublicKeyInfo"), base::Settings::shared().rsaPublicKeyPEM());

  // For an RSA public key this structure is the bare PKCS #1 form, whose header line differs from
  // that of SubjectPublicKeyInfo.
  auto pkcs1 = publicPem("type-specific");
  ASSERT_EQ(pkcs1.rfind("-----BEGIN RSA PUBLIC KEY-----", 0), 0u) << pkcs1;
  auto encrypted = RSAEncryptor::encryptString("abc123", pkcs1);
  ASSERT_TRUE(encrypted);
  EXPECT_EQ(decrypt(*encrypted), "abc123");
}

TEST_F(RSAEncryptorTest, KeysThatTakeTurnsEachEncryptAndDecryptWithTheirOwnPair) {
  // A second pair beside the demo's: each side keeps the last key it read, and a kept key
  // must never serve another key's text.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> other(EVP_RSA_gen(1024), EVP_PKEY_free);
  ASSERT_TRUE(other);
  const std::string otherPublic = pemOf(other.get(), OSSL_KEYMGMT_SELECT_PUBLIC_KEY, "SubjectPublicKeyInfo");
  const std::string otherPrivate = pemOf(other.get(), OSSL_KEYMGMT_SELECT_KEYPAIR, "PrivateKeyInfo");
  ASSERT_FALSE(otherPublic.empty());
  ASSERT_FALSE(otherPrivate.empty());
  const std::string demoPublic = base::Settings::shared().rsaPublicKeyPEM();

  // From the second turn on, each key is used right after the other one, which is where a stale
  // kept key would show.
  for (int turn = 0; turn < 3; ++turn) {
    auto toDemo = RSAEncryptor::encryptString("abc123", demoPublic);
    auto toOther = RSAEncryptor::encryptString("xyz789", otherPublic);
    ASSERT_TRUE(toDemo && toOther) << turn;
    EXPECT_EQ(decrypt(*toDemo), "abc123") << turn;
    EXPECT_EQ(base::rsa::decryptBase64(*toOther, otherPrivate), "xyz789") << turn;
    // Decrypting with the wrong key may give no value or, where the library hides padding errors,
    // random bytes. The check is therefore that the text differs, not that the call fails.
    EXPECT_NE(base::rsa::decryptBase64(*toDemo, otherPrivate), "abc123") << turn;
    EXPECT_NE(decrypt(*toOther), "xyz789") << turn;
  }
}

}  // namespace
