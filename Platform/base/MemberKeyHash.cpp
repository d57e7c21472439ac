/*
 * Hashes member keys with SipHash-2-4 under a key drawn at random on the first call. Hashes
 * therefore hold only within one process and must not be stored or compared across runs.
 */
#include "base/MemberKeyHash.h"

#include <bit>
#include <cstddef>
#include <random>

namespace base::detail {

namespace {

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  void absorb(std::uint64_t word) {
    v3 ^= word;
    round();
    round();
    v0 ^= word;
  }
};

// The first byte lands lowest whatever the machine's byte order: 01 02 gives 0x0201. A count above
// 8 would shift past the word.
std::uint64_t littleEndian(const char* bytes, std::size_t count) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < count; ++i)
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return word;
}

struct SecretKey {
  std::uint64_t k0, k1;
};

SecretKey drawKey() {
  std::random_device random;
  // One draw gives 32 bits, so two fill a word.
  auto word = [&] { return (static_cast<std::uint64_t>(random()) << 32) | random(); };
  return {word(), word()};
}

}  // namespace

std::uint64_t sipHash24(std::uint64_t k0, std::uint64_t k1, std::string_view bytes) {
  SipState state{k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
                 k1 ^ 0x7465646279746573ull};
  // For 19 bytes this is 16: two full words are absorbed, and the last 3 bytes go in with the
  // length.
  const std::size_t whole = bytes.size() / 8 * 8;
  for (std::size_t at = 0; at < whole; at += 8) state.absorb(littleEndian(bytes.data() + at, 8));
  // The length modulo 256 takes the top byte, which a tail of at most 7 bytes never reaches.
  const std::uint64_t length = static_cast<std::uint64_t>(bytes.size()) << 56;
  state.absorb(littleEndian(bytes.data() + whole, bytes.size() - whole) | length);
  state.v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) state.round();
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

std::uint32_t memberKeyHash(std::string_view key) {
  static const SecretKey secret = drawKey();
  return static_cast<std::uint32_t>(sipHash24(secret.k0, secret.k1, key));
}

}  // namespace base::detail
