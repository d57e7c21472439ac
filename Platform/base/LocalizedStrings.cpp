/*
 * Looks texts up by key in a JSON object that is read from the bundle on the first lookup and held
 * for the rest of the process. A failed load leaves an empty object in its place, so lookups then
 * give back the key itself and the load is not tried again.
 */
#include "base/LocalizedStrings.h"

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/Value.h"

namespace base {

namespace {

// Loaded once: the table is part of the installed bundle and never changes while running.
const Value& table() {
  static const Value strings = [] {
    auto path = Bundle::main().pathForResource("Localizable", "json");
    auto bytes = path ? files::read(*path, files::SizeCap::Record) : std::nullopt;
    if (!bytes) {
      logWarning() << "localized strings: Localizable.json is missing from " << Bundle::main().resourcePath().string();
      return Value::object();
    }
    Value parsed = parseJson(*bytes);
    if (parsed.is_discarded() || !parsed.is_object()) {
      logError() << "localized strings: " << path->string() << " is not a JSON object; keys are shown as they are";
      return Value::object();
    }
    return parsed;
  }();
  return strings;
}

}  // namespace

std::string localizedString(const std::string& key) {
  const Value& text = member(table(), key);
  // A value that is not a text, such as a number, also falls back to the key.
  return text.is_string() ? text.get<std::string>() : key;
}

std::string localizedStringWithArgument(const std::string& key, const std::string& argument) {
  std::string format = localizedString(key);
  const auto at = format.find("%@");
  // The argument is not searched in turn, so a "%@" inside it stays as it is.
  if (at != std::string::npos) format.replace(at, 2, argument);
  return format;
}

}  // namespace base
