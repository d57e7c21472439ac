#pragma once
// The application's strings table: zh-Hans texts by key from Resources/Localizable.json.

#include <string>

namespace base {

// The text for `key`, or the key itself when the table has none.
std::string localizedString(const std::string& key);
// The same text used as a format of one text argument: its first "%@" (the table's
// placeholder) replaced by `argument`; a text without one comes unchanged.
std::string localizedStringWithArgument(const std::string& key, const std::string& argument);

}  // namespace base
