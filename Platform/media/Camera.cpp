/*
 * Holds one camera state per sandbox, which the setters and settings write and the queries read. A
 * request settles an undetermined status later, using the prepared answer.
 */
#include "media/Camera.h"

#include <memory>

#include "base/Dispatch.h"
#include "base/SandboxScoped.h"

namespace media {

namespace {

struct CameraState {
  bool available = true;
  AuthorizationStatus status = AuthorizationStatus::NotDetermined;
  bool answerGrants = true;
};

// Made with the defaults on first use. Sharing ownership lets a queued request keep the state it
// was made with.
std::shared_ptr<CameraState> state() {
  static base::SandboxScoped<CameraState> scoped;
  return scoped.get([] { return std::make_shared<CameraState>(); });
}

}  // namespace

bool Camera::isAvailable() { return state()->available; }
AuthorizationStatus Camera::authorizationStatus() { return state()->status; }

void Camera::requestAccess(std::function<void(bool granted)> answer) {
  // The user answers later, on the main queue; until then the status stays undetermined.
  base::dispatch::async(base::dispatch::mainQueue(), [s = state(), answer = std::move(answer)] {
    // Only an undetermined status takes the prepared answer. A second request, or one made after a
    // refusal, just reports the status as it stands.
    if (s->status == AuthorizationStatus::NotDetermined)
      s->status = s->answerGrants ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
    // An empty callback is allowed: CodeScanner asks that way.
    if (answer) answer(s->status == AuthorizationStatus::Authorized);
  });
}

void Camera::setAvailable(bool available) { state()->available = available; }
void Camera::setAuthorizationStatus(AuthorizationStatus status) { state()->status = status; }
void Camera::setAccessAnswer(bool granted) { state()->answerGrants = granted; }

void Camera::readSettings() {
  if (const auto access = accessSetting("CameraAccess")) {
    setAuthorizationStatus(access->status);
    setAccessAnswer(access->answerGrants);
  }
}

}  // namespace media
