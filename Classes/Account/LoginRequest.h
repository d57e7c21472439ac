#pragma once
// The log-in request of the API server ("login"), sent by the log-in screens and by the
// silent re-login, and the records a successful reply is stored into.

#include <functional>
#include <optional>
#include <string>

#include "Tool/ApiOperationManager.h"
#include "base/Value.h"

class LoginRequest {
 public:
  using ReplyBlock = ApiOperationManager::ReplyBlock;
  using ErrorBlock = ApiOperationManager::ErrorBlock;

  // POSTs `command`, `phone` (as typed), `password` (RSA-encrypted), `reg_id` when given,
  // and `sign` (from the phone) through a new ApiOperationManager. False, and nothing
  // sent, when the password does not fit in one RSA block.
  static bool send(const std::string& phone, const std::string& password, const std::optional<std::string>& regId,
                   ReplyBlock success, ErrorBlock failure);

  // The push service's registration identifier stored at start-up; "" when none or null.
  static std::string pushRegistrationID();

  // A successful reply's `data` into the doctor's records, in this order: DoctorInfo,
  // ClinicInfo from `xiaozhan`, then the remembered log-in from `data` and the typed
  // phone and password (the earlier avatar bytes kept).
  static void saveRecords(const base::Value& data, const std::string& phone, const std::string& password);

  // Initialises the signed-in doctor's group once per doctor (the user default
  // "isInitDoctorGroup" + pid, set on code 0); a refusal shows its msg, a failed request
  // the single network alert. Nobody waits for it.
  static void initDoctorGroup();
};
