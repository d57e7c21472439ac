#pragma once
// The lists of the job search's two-column pickers, read strictly: an entry counts only when
// it is a dictionary whose "id" is a whole number (or its decimal text) and whose "name" is
// text; any other entry is left out, so a damaged list shows shorter, never wrong.

#include <charconv>
#include <string>
#include <vector>

#include "base/Value.h"

namespace JobPickerLists {

inline bool readId(const base::Value& id, int& out) {
  if (id.is_number_integer()) {
    out = id.get<int>();
    return true;
  }
  if (!id.is_string()) return false;
  const auto& text = id.get_ref<const std::string&>();
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(text.data(), last, out);
  return error == std::errc() && end == last && !text.empty();
}

// The items of `array`, none chosen.
template <typename T>
std::vector<T> items(const base::Value& array) {
  std::vector<T> result;
  if (!array.is_array()) return result;
  for (const auto& entry : array) {
    if (!entry.is_object()) continue;
    const base::Value& name = base::member(entry, "name");
    T item;
    if (!name.is_string() || !readId(base::member(entry, "id"), item.id)) continue;
    item.name = name.get<std::string>();
    result.push_back(std::move(item));
  }
  return result;
}

}  // namespace JobPickerLists
