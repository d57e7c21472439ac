#pragma once
// A "Content-Range" header of a byte range, as a resumed download reads it: "bytes A-B/T"
// (A to B inclusive of T bytes), "bytes A-B/*" (total unknown) or "bytes */T" (a 416's
// statement of the total). Anything else, B before A, or B at or past T, is no range.

#include <cstdint>
#include <optional>
#include <string_view>

namespace net {

struct ContentRange {
  // The first and last byte sent; absent in "bytes */T".
  std::optional<std::uint64_t> first, last;
  // The whole length; absent for "*".
  std::optional<std::uint64_t> total;

  static std::optional<ContentRange> parse(std::string_view value);

  // Bytes the range carries; 0 for "bytes */T".
  std::uint64_t length() const { return first && last ? *last - *first + 1 : 0; }
};

}  // namespace net
