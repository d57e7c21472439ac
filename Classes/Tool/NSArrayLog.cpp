/*
 * Writes a value as indented debug text, recursing through description for nested arrays and
 * handing dictionaries to NSDictionaryLog.
 */
#include "Tool/NSArrayLog.h"

#include "Tool/NSDictionaryLog.h"

namespace NSArrayLog {

std::string description(const base::Value& value) {
  if (value.is_string()) return value.get_ref<const std::string&>();
  if (value.is_null()) return "<null>";
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
  if (value.is_array()) return descriptionWithLocale(value);
  if (value.is_object()) return NSDictionaryLog::descriptionWithLocale(value);
  // Numbers end up here, written as JSON writes them.
  return value.dump();
}

std::string descriptionWithLocale(const base::Value& array) {
  std::string out = "(\n";
  // Anything but an array prints like an empty one.
  if (array.is_array())
    for (const auto& element : array) out += "\t" + description(element) + ",\n";
  return out + ")";
}

}  // namespace NSArrayLog
