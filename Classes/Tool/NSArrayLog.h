#pragma once
// Readable debug descriptions of arrays: texts as they are (Chinese included), not escaped.

#include <string>

#include "base/Value.h"

namespace NSArrayLog {

// "(\n", then "\t<element>,\n" for each element, then ")". Texts print bare, null as
// "<null>", nested arrays and dictionaries by their own descriptions.
std::string descriptionWithLocale(const base::Value& array);
// One value as it appears inside a description.
std::string description(const base::Value& value);

}  // namespace NSArrayLog
