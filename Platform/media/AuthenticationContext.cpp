/*
 * Stands in for the biometric sensor with a per-sandbox state that all contexts share: whether it
 * is available, the outcomes still to give, and the reasons shown. evaluatePolicy() settles the
 * outcome at once under the lock, then delivers it later on a private serial queue, so replies
 * arrive in the order of the decisions queued and not on the main queue. The static setters and
 * readSettings() fill that state beforehand.
 */
#include "media/AuthenticationContext.h"

#include <deque>
#include <mutex>
#include <optional>

#include "base/Activity.h"
#include "base/CheckedNumber.h"
#include "base/Dispatch.h"
#include "base/SandboxScoped.h"
#include "base/Settings.h"

namespace media {

namespace {

// What the device's sensor will do, kept per sandbox.
struct Biometrics {
  // Guards the three fields below; code here takes it before touching any of them.
  std::mutex mutex;
  bool available = true;
  // Results for coming evaluations, used from the front; 0 means success and other values are
  // error codes.
  std::deque<int> outcomes;
  std::vector<std::string> reasons;
};

std::shared_ptr<Biometrics> biometrics() {
  static base::SandboxScoped<Biometrics> scoped;
  return scoped.get([] { return std::make_shared<Biometrics>(); });
}

base::SerialQueue& replyQueue() {
  static base::SerialQueue queue("media.local-authentication");
  return queue;
}

// A code without its own case still yields an error carrying that code, with a general text.
Error errorFor(int code) {
  switch (code) {
    case AuthenticationContext::kErrorAuthenticationFailed:
      return {AuthenticationContext::kErrorDomain, code, "The fingerprint did not match.", ""};
    case AuthenticationContext::kErrorUserCancel:
      return {AuthenticationContext::kErrorDomain, code, "Cancelled by the user.", ""};
    case AuthenticationContext::kErrorUserFallback:
      return {AuthenticationContext::kErrorDomain, code, "The user chose to enter a password.", ""};
    case AuthenticationContext::kErrorBiometryNotAvailable:
      return {AuthenticationContext::kErrorDomain, code, "Biometrics are not available on this device.", ""};
    case AuthenticationContext::kErrorBiometryLockout:
      return {AuthenticationContext::kErrorDomain, code, "Too many failed attempts.", ""};
    default:
      return {AuthenticationContext::kErrorDomain, code, "Authentication did not succeed.", ""};
  }
}

}  // namespace

// The policy makes no difference to the answer, and asking uses up no outcome. On success `error`
// is left untouched.
bool AuthenticationContext::canEvaluatePolicy(Policy, Error* error) const {
  auto state = biometrics();
  std::lock_guard lock(state->mutex);
  if (state->available) return true;
  if (error) *error = errorFor(kErrorBiometryNotAvailable);
  return false;
}

void AuthenticationContext::evaluatePolicy(Policy, const std::string& localizedReason, Reply reply) {
  // Stays in force when the sensor is unavailable, in which case no outcome is used and no reason
  // recorded.
  int code = kErrorBiometryNotAvailable;
  {
    auto state = biometrics();
    std::lock_guard lock(state->mutex);
    if (state->available) {
      state->reasons.push_back(localizedReason);
      code = 0;
      // An empty queue means success. With {kErrorUserCancel, 0} scripted, the first evaluation is
      // cancelled, the second succeeds, and so does the third.
      if (!state->outcomes.empty()) {
        code = state->outcomes.front();
        state->outcomes.pop_front();
      }
    }
  }
  // Tested after the outcome is taken, so a call without a reply still uses one up and records its
  // reason.
  if (!reply) return;
  // Until the receiver has handed the answer on to the main queue, it is a reply under way.
  auto underWay = base::activity::begin();
  // The lock is already released, so a reply may call back into this class without deadlock.
  replyQueue().async([reply = std::move(reply), code, underWay = std::move(underWay)]() mutable {
    if (code == 0)
      reply(true, std::nullopt);
    else
      reply(false, errorFor(code));
    base::activity::endOnMainQueue(std::move(underWay));
  });
}

void AuthenticationContext::setBiometricsAvailable(bool available) {
  auto state = biometrics();
  std::lock_guard lock(state->mutex);
  state->available = available;
}

void AuthenticationContext::scriptOutcomes(std::vector<int> codes) {
  auto state = biometrics();
  std::lock_guard lock(state->mutex);
  // Replaces outcomes not yet used instead of adding to them; an empty list brings back plain
  // success.
  state->outcomes.assign(codes.begin(), codes.end());
}

std::vector<std::string> AuthenticationContext::promptedReasons() {
  auto state = biometrics();
  std::lock_guard lock(state->mutex);
  return state->reasons;
}

void AuthenticationContext::readSettings() {
  auto& settings = base::Settings::shared();
  // A missing setting leaves the current availability unchanged.
  if (const base::Value available = settings.value("BiometricsAvailable"); !available.is_null())
    setBiometricsAvailable(settings.boolean("BiometricsAvailable"));
  if (const base::Value outcomes = settings.value("BiometricsOutcomes"); outcomes.is_array()) {
    std::vector<int> codes;
    // Entries that are not integers, or do not fit an int, are skipped. If none remain, the empty
    // list still replaces the earlier outcomes.
    for (const auto& code : outcomes)
      if (code.is_number_integer())
        if (const std::optional<int> checked = base::checkedNumber<int>(code)) codes.push_back(*checked);
    scriptOutcomes(std::move(codes));
  }
}

}  // namespace media
