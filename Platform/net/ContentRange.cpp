#include "net/ContentRange.h"

namespace net {

namespace {

// Past this a position is no file's: it keeps the sums below from overflowing.
constexpr std::uint64_t kLargest = std::uint64_t{1} << 60;

// A decimal number at `at`, moving past it; nothing for no digits or one too large.
std::optional<std::uint64_t> number(std::string_view text, std::size_t& at) {
  const std::size_t from = at;
  std::uint64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
    if (value > kLargest) return std::nullopt;
  }
  if (at == from) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ContentRange> ContentRange::parse(std::string_view value) {
  constexpr std::string_view kUnit = "bytes ";
  if (!value.starts_with(kUnit)) return std::nullopt;
  std::size_t at = kUnit.size();
  ContentRange range;
  if (value.substr(at).starts_with("*/")) {
    at += 2;
  } else {
    range.first = number(value, at);
    if (!range.first || at >= value.size() || value[at++] != '-') return std::nullopt;
    range.last = number(value, at);
    if (!range.last || *range.last < *range.first || at >= value.size() || value[at++] != '/') return std::nullopt;
    if (value.substr(at) == "*") return range;
  }
  range.total = number(value, at);
  if (!range.total || at != value.size()) return std::nullopt;
  if (range.last && *range.last >= *range.total) return std::nullopt;
  return range;
}

}  // namespace net
