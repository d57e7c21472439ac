#pragma once
// What the user allowed the application to use (camera, photos, contacts, location).

#include <optional>
#include <string>

namespace media {

enum class AuthorizationStatus {
  NotDetermined = 0,  // never asked
  Restricted = 1,     // not the user's to grant (parental controls)
  Denied = 2,
  Authorized = 3,
};

// A device's permission as a setting describes it at start: the stored status and what the
// user answers when asked.
struct Access {
  AuthorizationStatus status = AuthorizationStatus::NotDetermined;
  bool answerGrants = true;
};

// The setting `key` read as an access: "granted", "refused" (at the prompt, or withdrawn in the
// phone's settings since), "ask-yes" or "ask-no" (never asked; what the user will answer).
// Nothing when the setting is missing, or (logged as an error) when it names none of these.
std::optional<Access> accessSetting(const std::string& key);

}  // namespace media
