#pragma once
// What a partial download keeps, beside its file, to be resumed: the strong validator the
// answer that began the file gave (its ETag unless weak, else its Last-Modified; a weak tag may
// not go back as If-Range), the total it stated, and the bytes of the file it vouches for, by
// their count and SHA-256. A resume sends the validator as If-Range, appends only a range of
// that same total, and only to the bytes the record knows, so the bytes kept and the bytes
// added are of one file: a file whose bytes changed on disk is fetched again. Once every byte
// came, it knows as many as its total: the file is whole. It lies in a small hidden file next to
// the downloaded one (".NAME.resume"), written atomically; what else is found there reads as
// nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/Files.h"
#include "net/Response.h"

namespace net {

struct ResumeRecord {
  // Sent back as If-Range; empty when the answer gave no strong validator.
  std::string validator;
  // The whole length the answer stated; none when it stated none.
  std::optional<std::uint64_t> total;
  // The first `kept` bytes of the file, as the download wrote them, and their SHA-256 in hex;
  // 0 and empty while none are vouched for.
  std::uint64_t kept = 0;
  std::string digest;

  // What an answer that began its file (a 2xx other than 206) says of it. A validator that
  // could not go back in a header (a control character, over a kilobyte) is none.
  static ResumeRecord of(const Response& response);
  // Whether bytes may be resumed on its word: a validator names the server's file, and some of
  // the file's bytes are known.
  bool vouches() const { return !validator.empty() && kept > 0; }

  // The record as stored, and back; a text that is no such record (not a JSON object, a
  // validator that is no text or could not go back in a header, a total that is no count, a
  // count of known bytes that is none or 0, a digest that is no SHA-256, or either of those
  // without the other) reads as nothing.
  std::string text() const;
  static std::optional<ResumeRecord> parse(std::string_view text);

  // The record of the partial `file`, kept, read and removed beside it in the home. One of a
  // part on its way need outlast only the process: the bytes it knows are not synced, and a cut
  // that takes them takes it back or leaves it naming bytes that are no longer there, which the
  // next download finds and fetches again.
  static std::filesystem::path pathOf(const std::filesystem::path& file);
  static std::optional<ResumeRecord> read(const std::filesystem::path& file);
  bool write(const std::filesystem::path& file,
             base::files::Outlasts outlasts = base::files::Outlasts::PowerCut) const;
  static bool remove(const std::filesystem::path& file);
  // Whether the record beside `file` says it is whole: it knows as many bytes as the total it
  // states, the file holds just those, and they are still the bytes it knows. A download keeps
  // its record from before the file's first byte, so a file without one is never taken for whole.
  static bool vouchesWhole(const std::filesystem::path& file);

  bool operator==(const ResumeRecord&) const = default;
};

}  // namespace net
