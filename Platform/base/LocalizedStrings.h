#pragma once
// The application's strings table: zh-Hans texts by key from Resources/Localizable.json.

#include <string>

namespace base {

// The text for `key`, or the key itself when the table has none.
std::string localizedString(const std::string& key);

}  // namespace base
