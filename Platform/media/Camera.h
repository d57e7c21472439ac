#pragma once
// The device's camera: whether there is one and whether the user lets the
// application use it. Both are settable (per sandbox).

#include <functional>

#include "media/AuthorizationStatus.h"

namespace media {

class Camera {
 public:
  static bool isAvailable();
  static AuthorizationStatus authorizationStatus();
  // Asks the user when never asked; the answer (and the status it sets) comes on the main queue.
  static void requestAccess(std::function<void(bool granted)> answer);

  static void setAvailable(bool available);
  static void setAuthorizationStatus(AuthorizationStatus status);
  // What the user answers when asked (yes by default).
  static void setAccessAnswer(bool granted);
  // Takes the permission from the setting "CameraAccess" where it names one (see accessSetting).
  static void readSettings();
};

}  // namespace media
