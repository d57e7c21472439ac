// Arbitrary bytes as the Content-Range of a 206 or 416 answer to a resumed download, and as the
// record a partial file keeps beside it of the answer that began it. A range read from them must
// be one a file can hold (first byte not after the last, the last before the total), and written
// back in its plain form it must read the same; what a resume appends or counts as done follows
// from these figures alone. A record read from them must hold a validator that goes back in a
// header as one line, know bytes of the file only with their digest, and written back it must
// read the same.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "net/ContentRange.h"
#include "net/Digest.h"
#include "net/ResumeRecord.h"

namespace {

std::string written(const net::ContentRange& range) {
  std::string text = "bytes ";
  text += range.first ? std::to_string(*range.first) + "-" + std::to_string(*range.last) : "*";
  text += "/";
  text += range.total ? std::to_string(*range.total) : "*";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const std::string_view text = fuzz::text(data, size);
  if (const auto record = net::ResumeRecord::parse(text)) {
    if (record->validator.find_first_of("\r\n") != std::string::npos) std::abort();
    if ((record->kept > 0) != net::isSha256Hex(record->digest)) std::abort();
    if (net::ResumeRecord::parse(record->text()) != record) std::abort();
  }
  const auto range = net::ContentRange::parse(text);
  if (!range) return 0;
  if (range->first.has_value() != range->last.has_value()) std::abort();
  if (!range->first && !range->total) std::abort();  // "bytes */*" says nothing
  if (range->first && *range->last < *range->first) std::abort();
  if (range->last && range->total && *range->last >= *range->total) std::abort();
  if (range->first && range->length() != *range->last - *range->first + 1) std::abort();
  const auto again = net::ContentRange::parse(written(*range));
  if (!again || again->first != range->first || again->last != range->last || again->total != range->total)
    std::abort();
  return 0;
}
