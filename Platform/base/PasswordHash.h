#pragma once
// Salted password hashes (PBKDF2 with SHA-256) for the stand-in services that keep
// accounts: what they store of a password is its salt and hash, never the password.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

struct PasswordHash {
  std::string salt;  // raw bytes
  std::string hash;  // raw bytes

  // A fresh salt and the hash of `password` under it; nothing when no random salt can be had.
  static std::optional<PasswordHash> of(std::string_view password);
  // Whether `password` hashes to this hash under this salt, compared in constant time.
  bool matches(std::string_view password) const;
  // Whether two passwords known in the clear are the same, compared in constant time: a
  // check against a password not yet hashed needs no derivation.
  static bool same(std::string_view offered, std::string_view known);
  // How many derivations this process ran: the test hook that holds a check to one.
  static std::uint64_t derivations();
};

}  // namespace base
