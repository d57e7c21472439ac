/*
 * Keeps a running digest in an OpenSSL context that each object owns: constructors allocate it,
 * the destructor frees it, and copying duplicates its state so both objects can go on separately.
 * File bytes pass through add as well, so length_ counts them too.
 */
#include "net/Sha256.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace net {

Sha256::Sha256() : context_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(context_, EVP_sha256(), nullptr); }

Sha256::~Sha256() { EVP_MD_CTX_free(context_); }

Sha256::Sha256(const Sha256& other) : context_(EVP_MD_CTX_new()), length_(other.length_) {
  EVP_MD_CTX_copy_ex(context_, other.context_);
}

Sha256& Sha256::operator=(const Sha256& other) {
  if (this != &other) {
    // This object already has a context, so the state is copied into it and nothing is allocated.
    EVP_MD_CTX_copy_ex(context_, other.context_);
    length_ = other.length_;
  }
  return *this;
}

void Sha256::add(std::string_view bytes) {
  EVP_DigestUpdate(context_, bytes.data(), bytes.size());
  length_ += bytes.size();
}

bool Sha256::addFile(const std::filesystem::path& file, std::uint64_t from, std::uint64_t to) {
  if (to < from) return false;
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  std::vector<char> chunk(std::size_t{1} << 16);
  // Reads at most 65536 bytes at a time, so memory use stays flat: a range of 150000 bytes takes
  // reads of 65536, 65536 and 18928.
  for (std::uint64_t left = to - from; left > 0;) {
    const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(left, chunk.size()));
    // A file that ends before `to` fails here, with the earlier chunks already added.
    if (!in.read(chunk.data(), want)) return false;
    add(std::string_view(chunk.data(), static_cast<std::size_t>(want)));
    left -= static_cast<std::uint64_t>(want);
  }
  return true;
}

std::string Sha256::hex() const {
  // Read from a copy, so more may be added after.
  EVP_MD_CTX* copy = EVP_MD_CTX_new();
  EVP_MD_CTX_copy_ex(copy, context_);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(copy, digest, &length);
  EVP_MD_CTX_free(copy);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte goes first: 0xA7 becomes "a7".
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0x0F];
  }
  return text;
}

}  // namespace net
