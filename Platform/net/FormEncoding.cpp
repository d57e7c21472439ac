/*
 * Turns keys and values into query text and back. The encoders escape each part before joining,
 * and decode() splits before it unescapes, so an escaped "&" or "=" within a value is not taken
 * for a separator.
 */
#include "net/FormEncoding.h"

#include "base/Text.h"

namespace net::form {

std::string encode(const base::Value& parameters) {
  if (!parameters.is_object()) return {};
  std::string out;
  for (const auto& [key, value] : parameters.items()) {
    if (!out.empty()) out += '&';
    out += base::text::percentEscaped(key);
    // Skips the "=" too: a null "a" followed by "b" holding "x" gives "a&b=x".
    if (value.is_null()) continue;
    out += '=';
    out += base::text::percentEscaped(base::stringValue(value));
  }
  return out;
}

std::string encode(const Pairs& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out += '&';
    out += base::text::percentEscaped(key) + '=' + base::text::percentEscaped(value);
  }
  return out;
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      // "%2B" gives 2 * 16 + 11 = 43, a "+", which is not read again as a space.
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

Pairs decode(std::string_view text) {
  Pairs pairs;
  while (!text.empty()) {
    auto amp = text.find('&');
    std::string_view item = text.substr(0, amp);
    // Without the npos case, amp + 1 would wrap to 0 and the last item would be read forever.
    text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
    if (item.empty()) continue;
    // Only the first "=" splits: "a=b=c" gives "a" and "b=c".
    auto eq = item.find('=');
    if (eq == std::string_view::npos) {
      pairs.emplace_back(unescape(item), std::string{});
    } else {
      pairs.emplace_back(unescape(item.substr(0, eq)), unescape(item.substr(eq + 1)));
    }
  }
  return pairs;
}

std::string appendQuery(const std::string& url, const std::string& query) {
  if (query.empty()) return url;
  return url + (url.find('?') == std::string::npos ? '?' : '&') + query;
}

// The pointer leads into `pairs`, so it holds only while that list lives and is not changed.
const std::string* find(const Pairs& pairs, std::string_view name) {
  for (const auto& [key, value] : pairs)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace net::form
