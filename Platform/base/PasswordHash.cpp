/*
 * Making and checking a hash share one PBKDF2 derivation, which reports failure as an empty
 * string; making draws a salt first, checking reuses the stored one.
 */
#include "base/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>

namespace base {

namespace {

// The iteration count is not kept with a hash, so changing it, or the hash size, leaves stored
// hashes unable to match; the salt size may change, as each salt is passed with its own length.
constexpr int kIterations = 4096;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::atomic<std::uint64_t> derivationCount{0};

std::string derive(std::string_view password, std::string_view salt) {
  ++derivationCount;
  std::string hash(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        kIterations, EVP_sha256(), static_cast<int>(hash.size()),
                        reinterpret_cast<unsigned char*>(hash.data())) != 1) {
    return {};
  }
  return hash;
}

}  // namespace

std::optional<PasswordHash> PasswordHash::of(std::string_view password) {
  std::string salt(kSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) != 1)
    return std::nullopt;
  auto hash = derive(password, salt);
  if (hash.empty()) return std::nullopt;
  return PasswordHash{std::move(salt), std::move(hash)};
}

bool PasswordHash::matches(std::string_view password) const {
  auto computed = derive(password, salt);
  // A failed derivation must not match even an empty stored hash. Sizes are compared first because
  // CRYPTO_memcmp reads the same number of bytes from both.
  return !computed.empty() && computed.size() == hash.size() &&
         CRYPTO_memcmp(computed.data(), hash.data(), hash.size()) == 0;
}

bool PasswordHash::same(std::string_view offered, std::string_view known) {
  return offered.size() == known.size() && CRYPTO_memcmp(offered.data(), known.data(), known.size()) == 0;
}

std::uint64_t PasswordHash::derivations() { return derivationCount.load(); }

}  // namespace base
