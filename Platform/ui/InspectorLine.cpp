#include "ui/InspectorLine.h"

#include "ui/Geometry.h"
#include "ui/Image.h"

namespace ui {

void InspectorLine::image(const std::string& role, const std::shared_ptr<const Image>& image) {
  if (!image || image->isEmpty()) return;
  std::string name = image->name();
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

std::optional<std::string> InspectorLine::unquote(std::string_view quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  std::string out;
  for (std::size_t at = 1; at + 1 < quoted.size(); ++at) {
    const char c = quoted[at];
    if (c == '"') return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (at + 2 >= quoted.size()) return std::nullopt;
    switch (quoted[++at]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      default: return std::nullopt;
    }
  }
  return out;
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
