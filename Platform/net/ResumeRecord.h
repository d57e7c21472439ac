#pragma once
// What a partial download keeps, beside its file, of the answer that began the file: the
// validator that answer gave (its ETag, else its Last-Modified) and the total it stated. A
// resume sends the validator as If-Range and appends only a range of that same total, so the
// bytes kept and the bytes added are of one file. It lies in a small hidden file next to the
// partial one (".NAME.resume"), written atomically; what else is found there reads as nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "net/Response.h"

namespace net {

struct ResumeRecord {
  // Sent back as If-Range; empty when the answer gave neither header.
  std::string validator;
  // The whole length the answer stated; none when it stated none.
  std::optional<std::uint64_t> total;

  // What an answer that began its file (a 2xx other than 206) says of it. A validator that
  // could not go back in a header (a control character, over a kilobyte) is none.
  static ResumeRecord of(const Response& response);
  // Whether kept bytes may be resumed on its word: it names a validator or a total.
  bool vouches() const { return !validator.empty() || total.has_value(); }

  // The record as stored, and back; a text that is no such record (not a JSON object, a
  // validator that is no text or could not go back in a header, a total that is no count)
  // reads as nothing.
  std::string text() const;
  static std::optional<ResumeRecord> parse(std::string_view text);

  // The record of the partial `file`, kept, read and removed beside it in the home.
  static std::filesystem::path pathOf(const std::filesystem::path& file);
  static std::optional<ResumeRecord> read(const std::filesystem::path& file);
  bool write(const std::filesystem::path& file) const;
  static bool remove(const std::filesystem::path& file);

  bool operator==(const ResumeRecord&) const = default;
};

}  // namespace net
