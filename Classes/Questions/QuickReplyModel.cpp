/*
 * Turns a list reply into models in the reply's order; skipped entries can make the result shorter
 * than the array, so an index in one need not fit the other.
 */
#include "Questions/QuickReplyModel.h"

std::vector<QuickReplyModel> QuickReplyModel::listFrom(const base::Value& data, std::string_view textKey) {
  std::vector<QuickReplyModel> list;
  if (!data.is_array()) return list;
  for (const auto& entry : data) {
    if (!entry.is_object()) continue;
    const base::Value& id = base::member(entry, "id");
    const base::Value& text = base::member(entry, textKey);
    // A text of the wrong type does not drop the entry: it stays with empty content.
    list.push_back({id.is_string() || id.is_number() ? base::stringValue(id) : std::string(),
                    text.is_string() || text.is_number() ? base::stringValue(text) : std::string()});
  }
  return list;
}
