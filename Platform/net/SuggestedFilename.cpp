/*
 * Looks for a name in the header and turns to the address only when that yields an empty one. The
 * header is scanned once, with plain and extended names collected separately, so the order in
 * which the server wrote them does not matter. Escapes are undone last, after the text has been
 * split, so an escaped separator cannot change where it is split.
 */
#include "net/SuggestedFilename.h"

#include <cctype>
#include <string_view>


namespace net {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Percent-escapes undone; "+" stays a plus, as in a path.
std::string unescapedPath(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must be there, or the "%" is copied as it stands: "a%20b" gives "a b", while
    // "50%" and "%zz" stay unchanged.
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The parameters of the header, split at the ";" outside quotes.
std::string fromDisposition(std::string_view header) {
  std::string plain;
  std::string extended;
  std::size_t at = 0;
  // The bound includes the header's size, so an empty header makes one pass over an empty part,
  // which is skipped for want of "=".
  while (at <= header.size()) {
    std::size_t end = at;
    bool quoted = false;
    while (end < header.size() && (quoted || header[end] != ';')) {
      if (header[end] == '"') quoted = !quoted;
      // A backslash inside quotes takes the next character with it, so an escaped quote does not
      // close the string. As the last character it pushes end one past the header, which the min
      // below brings back.
      if (header[end] == '\\' && quoted) ++end;
      ++end;
    }
    const std::string_view part = trimmed(header.substr(at, std::min(end, header.size()) - at));
    at = end + 1;
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = trimmed(part.substr(0, equals));
    std::string_view value = trimmed(part.substr(equals + 1));
    if (sameName(name, "filename*")) {
      // charset'language'escaped-value
      const std::size_t first = value.find('\'');
      // Without a first quote the search must not run, as npos + 1 wraps to 0. For
      // UTF-8''a%20b.txt the quotes are at 5 and 6, so the value starts at 7.
      const std::size_t second = first == std::string_view::npos ? first : value.find('\'', first + 1);
      if (second != std::string_view::npos) extended = unescapedPath(value.substr(second + 1));
    } else if (sameName(name, "filename")) {
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
        // Cleared so that a repeated parameter replaces the earlier name instead of being appended
        // to it.
        plain.clear();
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (value[i] == '\\' && i + 1 < value.size()) ++i;
          plain += value[i];
        }
      } else {
        plain = std::string(value);
      }
    }
  }
  return extended.empty() ? plain : extended;
}

std::string fromUrl(std::string_view url) {
  // npos is the largest value, so min picks whichever mark comes first, or keeps the whole address
  // when there is neither.
  const std::size_t end = std::min(url.find('?'), url.find('#'));
  std::string_view path = url.substr(0, end);
  const std::size_t scheme = path.find("://");
  if (scheme != std::string_view::npos) {
    path.remove_prefix(scheme + 3);
    const std::size_t slash = path.find('/');
    // An address with only a scheme and host leaves an empty path, so the host is not taken for a
    // file name.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
  }
  const std::size_t last = path.rfind('/');
  if (last != std::string_view::npos) path.remove_prefix(last + 1);
  // Unescaping after the last "/" is found means "a%2Fb" is one piece and comes out as "a/b".
  return unescapedPath(path);
}

}  // namespace

std::string suggestedFilename(const std::string& contentDisposition, const std::string& url) {
  std::string name = fromDisposition(contentDisposition);
  if (name.empty()) name = fromUrl(url);
  return name;
}

std::string suggestedFilename(const Response& response) {
  return suggestedFilename(response.header("Content-Disposition"), response.url);
}

}  // namespace net
