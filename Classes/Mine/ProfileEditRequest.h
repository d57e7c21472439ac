#pragma once
// The profile-edit request ("info" with status "edit"): every field editor of the profile
// saves its one field through it, at once, and the stored PersonalInfo follows only what
// the server accepted.

#include <functional>

#include "Tool/ApiOperationManager.h"
#include "base/Value.h"

struct PersonalInfo;

class ProfileEditRequest {
 public:
  enum class Outcome { Saved, Refused, NetworkFailure };
  using ReplyBlock = ApiOperationManager::ReplyBlock;
  using ErrorBlock = ApiOperationManager::ErrorBlock;
  using UpdateBlock = std::function<void(PersonalInfo& record)>;
  using DoneBlock = std::function<void(Outcome outcome)>;

  static constexpr const char* kPath = "club/doctorApp.interface.php";

  // POSTs `command` "info", `status` "edit", `userid` (the stored doctor's pid), then the
  // members of `fields` in their order, then `sign` (pid, "edit", API key) through a new
  // ApiOperationManager. The reply is handed over as it came.
  static void send(const base::Value& fields, ReplyBlock success, ErrorBlock failure);

  // The same, and on `code` 0 the stored PersonalInfo is read anew, changed by `update`
  // and archived before `done` hears Saved; a refusal or a failed request leaves it alone.
  static void save(const base::Value& fields, UpdateBlock update, DoneBlock done);
};
