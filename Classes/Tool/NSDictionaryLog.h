#pragma once
// Readable debug descriptions of dictionaries: keys and texts as they are, not escaped.

#include <string>

#include "base/Value.h"

namespace NSDictionaryLog {

// "{\n", then "\t<key> = <value>;\n" for each entry, then "}\n".
std::string descriptionWithLocale(const base::Value& dictionary);

}  // namespace NSDictionaryLog
