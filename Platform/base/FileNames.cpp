#include "base/FileNames.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

namespace base::files {

namespace {

// The longest tail after a last "." that counts as an extension, escapes included.
constexpr std::size_t kLongestExtension = 32;
constexpr std::size_t kDigestDigits = 16;

std::string digestHex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length && hex.size() < kDigestDigits; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the longest beginning of `text`, at most `most` bytes, that ends before a
// character: the byte after it, escaped or not, is no UTF-8 continuation byte.
std::size_t characterCut(std::string_view text, std::size_t most) {
  std::size_t cut = 0;
  std::size_t at = 0;
  while (at < text.size() && at <= most) {
    const bool escape =
        text[at] == '%' && at + 2 < text.size() && hexDigit(text[at + 1]) >= 0 && hexDigit(text[at + 2]) >= 0;
    const unsigned byte =
        escape ? static_cast<unsigned>(hexDigit(text[at + 1]) * 16 + hexDigit(text[at + 2])) : static_cast<unsigned char>(text[at]);
    if ((byte & 0xC0) != 0x80) cut = at;
    at += escape ? 3 : 1;
  }
  if (at == text.size() && at <= most) cut = at;
  return cut;
}

}  // namespace

std::string fittedName(std::string_view name, std::size_t limit) {
  if (name.size() <= limit) return std::string(name);
  std::string_view extension;
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0 &&
                                        name.size() - dot <= kLongestExtension)
    extension = name.substr(dot);
  const std::string mark = "~" + digestHex(name);
  const std::size_t room = limit > mark.size() + extension.size() ? limit - mark.size() - extension.size() : 0;
  const std::string_view stem = name.substr(0, name.size() - extension.size());
  std::string fitted(stem.substr(0, characterCut(stem, room)));
  fitted += mark;
  // A limit too small for the extension and the mark keeps what it can of the mark alone.
  if (fitted.size() + extension.size() <= limit) fitted += extension;
  return fitted.substr(0, limit);
}

bool hasOwnMark(std::string_view name) { return name.find(kOwnMark) != std::string_view::npos; }

namespace {

// `text` escaped as outsideName escapes it, its last "." kept or not, then fitted.
std::string escapedOutside(std::string_view text, bool keepLastDot) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto lastDot = keepLastDot ? text.rfind('.') : std::string_view::npos;
  std::string escaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool plain = c >= 0x20 && c != 0x7F && c != '%' && c != kOwnMark && c != '/' && c != '\\' &&
                       (c != '.' || (i > 0 && i == lastDot));
    if (plain) {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0x0F];
    }
  }
  return fittedName(escaped);
}

// Whether `extension` (what follows a last ".") is of a kind of the documents folder's own files.
bool documentKind(std::string_view extension) {
  const std::string_view kind = extension.substr(0, extension.find('-'));
  return std::ranges::any_of(kDocumentKinds, [kind](std::string_view own) {
    return kind.size() == own.size() && std::equal(kind.begin(), kind.end(), own.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  });
}

}  // namespace

std::string outsideName(std::string_view text) { return escapedOutside(text, true); }

std::string outsideDocumentName(std::string_view text) {
  const auto lastDot = text.rfind('.');
  return escapedOutside(text, lastDot == std::string_view::npos || !documentKind(text.substr(lastDot + 1)));
}

namespace {

const std::string kTemporaryMark = std::string(1, kOwnMark) + "tmp.";

// NAME of "NAME<mark>PID.N", nothing when `name` has no such form.
std::optional<std::string> stemBefore(std::string_view name, std::string_view mark) {
  const auto at = name.rfind(mark);
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  const std::string_view rest = name.substr(at + mark.size());
  const auto dot = rest.find('.');
  const auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
  };
  if (dot == std::string_view::npos || !digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1))) return std::nullopt;
  return std::string(name.substr(0, at));
}

}  // namespace

std::string temporaryName(std::string_view name, long pid, unsigned number) {
  const std::string suffix = kTemporaryMark + std::to_string(pid) + "." + std::to_string(number);
  return fittedName(name, kLongestName - suffix.size()) + suffix;
}

std::optional<std::string> temporaryStem(std::string_view name) { return stemBefore(name, kTemporaryMark); }

std::optional<std::string> earlierTemporaryStem(std::string_view name) { return stemBefore(name, ".tmp."); }

}  // namespace base::files
