/*
 * Gathers what a view reports about itself into separate lists and joins them into one line of
 * text, so the output order is set by format() and not by the order of the calls. Pictures are
 * reduced to names as they are added, and the same names serve the queries and the output. quote()
 * and read() are a pair: read() accepts just the escapes quote() writes, so a quoted text comes
 * back unchanged.
 */
#include "ui/InspectorLine.h"

#include "ui/Geometry.h"
#include "ui/Image.h"

namespace ui {

void InspectorLine::image(const std::string& role, const std::shared_ptr<const Image>& image) {
  if (!image || image->isEmpty()) return;
  std::string name = image->name();
  // Unnamed pictures of equal size share this name, so showsPicture() can't tell them apart.
  if (name.empty()) name = formatNumber(image->size().width) + "x" + formatNumber(image->size().height);
  images_.emplace_back(role, name);
}

bool InspectorLine::showsPicture(const std::string& name) const {
  for (const auto& [role, shown] : images_)
    if (shown == name) return true;
  return false;
}

std::vector<std::string> InspectorLine::pictures() const {
  std::vector<std::string> names;
  for (const auto& [role, name] : images_) names.push_back(name);
  return names;
}

std::string InspectorLine::quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

InspectorLine::Reading InspectorLine::read(std::string_view quoted) {
  if (quoted.empty() || quoted.front() != '"') return {{}, "it does not open with a double quote"};
  Reading reading;
  for (std::size_t at = 1; at < quoted.size(); ++at) {
    const char c = quoted[at];
    // A bare quote closes the text only as the last character: "a"b" fails at its second quote.
    if (c == '"') {
      if (at + 1 == quoted.size()) return reading;
      return {{}, "a double quote inside it is written \\\""};
    }
    if (c != '\\') {
      reading.text += c;
      continue;
    }
    // A backslash at the very end leaves the loop, not a switch, and falls to the unclosed fault
    // below. A lone opening quote ends there too, without entering the loop.
    if (++at == quoted.size()) break;
    switch (quoted[at]) {
      case '"': reading.text += '"'; break;
      case '\\': reading.text += '\\'; break;
      case 'n': reading.text += '\n'; break;
      case 't': reading.text += '\t'; break;
      default: {
        // The whole character after the backslash, however many bytes it takes.
        std::size_t length = 1;
        // UTF-8 continuation bytes start with the bits 10, which the mask picks out: for é (C3 A9)
        // length becomes 2, so the message never holds half a character.
        while (at + length < quoted.size() && (static_cast<unsigned char>(quoted[at + length]) & 0xC0) == 0x80)
          ++length;
        return {{}, "\\" + std::string(quoted.substr(at, length)) +
                        " is no escape of a quoted text, which knows \\\", \\\\, \\n and \\t: type the character itself"};
      }
    }
  }
  return {{}, "no double quote closes it"};
}

std::string InspectorLine::format() const {
  std::string out;
  if (hasText_) out += " " + quote(text_);
  for (const auto& [role, name] : images_) out += " " + role + "=" + name;
  for (const auto& word : states_) out += " " + word;
  for (const auto& [key, value] : values_) out += " " + key + "=" + value;
  return out;
}

}  // namespace ui
