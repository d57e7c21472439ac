#pragma once
// SHA-256 of bytes taken a piece at a time, as a file grows: the digest of what was added so far
// may be read at any point, and more added after.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace net {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256& other);
  Sha256& operator=(const Sha256& other);

  void add(std::string_view bytes);
  // Adds the bytes of `file` from `from` up to `to`; false when it could not read them all, and
  // then the digest is of no use.
  bool addFile(const std::filesystem::path& file, std::uint64_t from, std::uint64_t to);

  // Bytes added so far.
  std::uint64_t length() const { return length_; }
  // Their digest in lower-case hex (64 characters).
  std::string hex() const;

 private:
  evp_md_ctx_st* context_;
  std::uint64_t length_ = 0;
};

}  // namespace net
