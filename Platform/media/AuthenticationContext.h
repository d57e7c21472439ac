#pragma once
// Proves the device owner's identity with biometrics. Whether the device can check
// and how each check ends are settable (per sandbox); the reply comes on a
// background queue, as on the phone, so callers hand it to the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/Error.h"

namespace media {

class AuthenticationContext {
 public:
  enum class Policy { DeviceOwnerAuthenticationWithBiometrics };

  static constexpr const char* kErrorDomain = "media.LocalAuthentication";
  static constexpr int kErrorAuthenticationFailed = -1;
  static constexpr int kErrorUserCancel = -2;
  static constexpr int kErrorUserFallback = -3;
  static constexpr int kErrorSystemCancel = -4;
  static constexpr int kErrorPasscodeNotSet = -5;
  static constexpr int kErrorBiometryNotAvailable = -6;
  static constexpr int kErrorBiometryNotEnrolled = -7;
  static constexpr int kErrorBiometryLockout = -8;

  using Reply = std::function<void(bool success, std::optional<Error> error)>;

  static std::shared_ptr<AuthenticationContext> create() {
    return std::shared_ptr<AuthenticationContext>(new AuthenticationContext());
  }

  // Whether the device can check; `error` says why not.
  bool canEvaluatePolicy(Policy policy, Error* error = nullptr) const;
  // Shows the prompt with `reason` and replies on a background queue with the
  // scripted outcome, or kErrorBiometryNotAvailable when the device cannot check.
  void evaluatePolicy(Policy policy, const std::string& localizedReason, Reply reply);

  // Settable device state, shared by every context of the sandbox: whether biometrics
  // are available (they are by default), the outcome of the next checks (0 for
  // success or one of the error codes; checks beyond the script succeed), and the
  // reasons shown so far.
  static void setBiometricsAvailable(bool available);
  static void scriptOutcomes(std::vector<int> codes);
  static std::vector<std::string> promptedReasons();
  // Takes the device state from the settings where they name it: "BiometricsAvailable"
  // (a boolean) and "BiometricsOutcomes" (a list of outcome codes); others are left alone.
  static void readSettings();

 private:
  AuthenticationContext() = default;
};

}  // namespace media
