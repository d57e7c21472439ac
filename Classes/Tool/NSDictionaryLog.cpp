/*
 * Writes an object one entry per line, with NSArrayLog describing the values; any other value
 * gives just the braces.
 */
#include "Tool/NSDictionaryLog.h"

#include "Tool/NSArrayLog.h"

namespace NSDictionaryLog {

std::string descriptionWithLocale(const base::Value& dictionary) {
  std::string out = "{\n";
  if (dictionary.is_object())
    for (const auto& [key, value] : dictionary.items())
      out += "\t" + key + " = " + NSArrayLog::description(value) + ";\n";
  return out + "}\n";
}

}  // namespace NSDictionaryLog
