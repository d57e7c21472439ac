#include "base/Value.h"

namespace base {

Value parseJson(std::string_view text) { return Value::parse(text, nullptr, false); }

const Value& member(const Value& object, std::string_view key) {
  static const Value null;
  if (!object.is_object()) return null;
  auto it = object.find(key);
  return it == object.end() ? null : *it;
}

const Value& at(const Value& array, std::size_t index) {
  static const Value null;
  if (!array.is_array() || index >= array.size()) return null;
  return array[index];
}

}  // namespace base
