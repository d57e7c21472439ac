#pragma once
// What the user allowed the application to use (camera, photos, contacts, location).

namespace media {

enum class AuthorizationStatus {
  NotDetermined = 0,  // never asked
  Restricted = 1,     // not the user's to grant (parental controls)
  Denied = 2,
  Authorized = 3,
};

}  // namespace media
