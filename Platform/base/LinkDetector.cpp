#include "base/LinkDetector.h"

#include <cstdint>

#include <unicode/utf8.h>

namespace base::links {

namespace {

struct Char {
  UChar32 codePoint;
  std::size_t byte;   // where it starts
  std::size_t unit;   // UTF-16 index where it starts
};

std::vector<Char> decode(std::string_view text) {
  std::vector<Char> out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0, unit = 0;
  while (i < size) {
    const std::size_t begin = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, size, c);
    out.push_back({c, begin, unit});
    unit += c > 0xFFFF ? 2 : 1;
  }
  out.push_back({0, size, unit});  // the end
  return out;
}

bool isAsciiAlnum(UChar32 c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Printable ASCII that an address may carry; spaces, quotes, angle and curly brackets and
// the like end it, as does anything beyond ASCII.
bool isAddressChar(UChar32 c) {
  if (c <= 0x20 || c >= 0x7F) return false;
  switch (c) {
    case '"': case '<': case '>': case '{': case '}': case '|': case '\\': case '^': case '`':
      return false;
    default:
      return true;
  }
}

// Whether the text at `at` starts with the ASCII `prefix`, letters in any case.
bool startsWith(const std::vector<Char>& chars, std::size_t at, std::string_view prefix) {
  if (at + prefix.size() >= chars.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    UChar32 c = chars[at + k].codePoint;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c != static_cast<unsigned char>(prefix[k])) return false;
  }
  return true;
}

// How many characters of a prefix begin an address at `at`, or 0.
std::size_t prefixAt(const std::vector<Char>& chars, std::size_t at) {
  // A prefix inside a word or another address ("xhttp://", "a.www.b") starts nothing.
  if (at > 0) {
    const UChar32 before = chars[at - 1].codePoint;
    if (isAsciiAlnum(before) || before == '.' || before == '/' || before == '@' || before == '-' || before == '_')
      return 0;
  }
  for (std::string_view prefix : {"https://", "http://", "www."})
    if (startsWith(chars, at, prefix)) return prefix.size();
  return 0;
}

// Leaves out the ends a sentence or a bracket around the address puts after it.
std::size_t trimmedEnd(const std::vector<Char>& chars, std::size_t begin, std::size_t end) {
  while (end > begin) {
    const UChar32 last = chars[end - 1].codePoint;
    if (last == '.' || last == ',' || last == ';' || last == ':' || last == '!' || last == '?' || last == '\'') {
      --end;
      continue;
    }
    if (last == ')' || last == ']') {
      const UChar32 open = last == ')' ? '(' : '[';
      long balance = 0;
      for (std::size_t k = begin; k < end; ++k) {
        if (chars[k].codePoint == open) ++balance;
        if (chars[k].codePoint == last) --balance;
      }
      if (balance < 0) {
        --end;
        continue;
      }
    }
    break;
  }
  return end;
}

}  // namespace

std::vector<Link> find(std::string_view text) {
  std::vector<Link> found;
  // Cheap way out for the texts most messages are: nothing that could start an address.
  if (text.find("://") == std::string_view::npos && text.find('.') == std::string_view::npos) return found;
  const std::vector<Char> chars = decode(text);
  const std::size_t count = chars.size() - 1;
  std::size_t i = 0;
  while (i < count) {
    const std::size_t prefix = prefixAt(chars, i);
    if (prefix == 0) {
      ++i;
      continue;
    }
    std::size_t end = i + prefix;
    while (end < count && isAddressChar(chars[end].codePoint)) ++end;
    end = trimmedEnd(chars, i, end);
    // A host must follow the prefix, and start as host names do.
    if (end <= i + prefix || !isAsciiAlnum(chars[i + prefix].codePoint)) {
      i += prefix;
      continue;
    }
    const Char& first = chars[i];
    const Char& after = chars[end];
    std::string url(text.substr(first.byte, after.byte - first.byte));
    if (prefix == 4) url = "http://" + url;
    found.push_back({{first.unit, after.unit - first.unit}, std::move(url)});
    i = end;
  }
  return found;
}

}  // namespace base::links
