#pragma once
// The log-in request of the API server ("login"), sent by the log-in screens and by the
// silent re-login, and the records a successful reply is stored into.

#include <functional>
#include <optional>
#include <string>

#include "base/Value.h"

class LoginRequest {
 public:
  using DataBlock = std::function<void(const base::Value& data)>;
  using TextBlock = std::function<void(const std::string& text)>;

  // The log-in of the log-in screens. Returns the text to show instead of sending (a blank
  // phone or password, a password too long for one RSA block), or nullptr once the request
  // is on its way with the stored push registration identifier. `accepted` gets the reply's
  // `data`, an object; `refused` gets the text to show: the reply's `msg`, the log-in
  // failure text for an acceptance without a doctor, the request-failure text for a failed
  // request. Any reply ends a visit (the user default "isTourist" is removed).
  static const char* login(const std::string& phone, const std::string& password, DataBlock accepted,
                           TextBlock refused);

  // The push service's registration identifier stored at start-up; "" when none or null.
  static std::string pushRegistrationID();

  // A successful reply's `data` into the doctor's records, in this order: DoctorInfo,
  // ClinicInfo from `xiaozhan`, then the remembered log-in from `data` and the typed
  // phone and password (the earlier avatar bytes kept).
  static void saveRecords(const base::Value& data, const std::string& phone, const std::string& password);

  // The session of an accepted log-in: "loginState" YES and the typed phone in the user
  // defaults (synchronised), the typed password in the secure store.
  static void saveSession(const std::string& phone, const std::string& password);

  // After an accepted log-in: starts initDoctorGroup and signs the stored doctor in to the
  // IM service. Signed in, the IM client logs in by itself at launch and fetches the buddy
  // list, and the push service is tagged with the doctor's pid, before `done(true)`;
  // `done(false)` when the IM service refused or answered without log-in information.
  static void loginIMSDK(std::function<void(bool signedIn)> done);
  // Sends the IM push options of a signed-in doctor: the display name `realname`, and
  // notices that show the message.
  static void uploadPushOptions();

  // Initialises the signed-in doctor's group once per doctor (the user default
  // "isInitDoctorGroup" + pid, set on code 0); a refusal shows its msg, a failed request
  // the single network alert. Nobody waits for it.
  static void initDoctorGroup();
};
