#pragma once
// The lists of the job search's two-column pickers, read strictly: an entry counts only when
// it is a dictionary whose "id" is a whole number (or its decimal text) and whose "name" is
// text; any other entry is left out, so a damaged list shows shorter, never wrong.

#include <optional>
#include <string>
#include <vector>

#include "base/CheckedNumber.h"
#include "base/Value.h"

namespace JobPickerLists {

inline bool readId(const base::Value& id, int& out) {
  std::optional<int> read;
  if (id.is_number_integer()) read = base::checkedNumber<int>(id);
  if (id.is_string()) read = base::checkedNumber<int>(id, base::NumberReading::Integer);
  if (read) out = *read;
  return read.has_value();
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
