/*
 * Maps a permission word from the settings to a status and the answer a later prompt will get.
 */
#include "media/AuthorizationStatus.h"

#include <array>
#include <utility>

#include "base/Log.h"
#include "base/Settings.h"

namespace media {

std::optional<Access> accessSetting(const std::string& key) {
  static const std::array<std::pair<const char*, Access>, 4> kNamed = {{
      {"granted", {AuthorizationStatus::Authorized, true}},
      {"refused", {AuthorizationStatus::Denied, false}},
      {"ask-yes", {AuthorizationStatus::NotDetermined, true}},
      {"ask-no", {AuthorizationStatus::NotDetermined, false}},
  }};
  const base::Value value = base::Settings::shared().value(key);
  if (value.is_null()) return std::nullopt;
  // A value of another type skips the table, where get would throw, and ends at the logged error.
  if (value.is_string())
    for (const auto& [name, access] : kNamed)
      if (value.get<std::string>() == name) return access;
  // The replace handler keeps dump from throwing on text that is not valid UTF-8.
  base::logError() << "settings: " << key << " is " << value.dump(-1, ' ', false, base::Value::error_handler_t::replace)
                   << ", none of \"granted\", \"refused\", \"ask-yes\", \"ask-no\"; left as it was";
  return std::nullopt;
}

}  // namespace media
