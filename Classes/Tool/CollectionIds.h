#pragma once
// The ids of a removal from a collection, as the server takes them: joined with ",". An id
// that is empty names nothing, and one that holds "," would name other items besides, so
// neither is ever sent.

#include <optional>
#include <string>
#include <vector>

namespace CollectionIds {

// The ids joined with ","; nothing when there are none or one cannot be sent.
inline std::optional<std::string> joined(const std::vector<std::string>& ids) {
  if (ids.empty()) return std::nullopt;
  std::string text;
  for (const std::string& id : ids) {
    if (id.empty() || id.find(',') != std::string::npos) return std::nullopt;
    if (!text.empty()) text += ',';
    text += id;
  }
  return text;
}

}  // namespace CollectionIds
