/*
 * Fetches the current doctor's profile and passes the reply's data object to PersonalInfo for
 * storage. One callback reports the outcome on both the reply and the failure path.
 */
#include "Account/PersonalInfoRequest.h"

#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Tool/ApiOperationManager.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSign.h"
#include "base/Value.h"

namespace {
constexpr const char* kPath = "club/doctorApp.interface.php";
}  // namespace

void PersonalInfoRequest::get(std::function<void(bool stored)> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  const std::string userid = pid.empty() ? kNoUserId : pid;
  base::Value parameters = base::Value::object();
  parameters["command"] = "info";
  parameters["status"] = "get";
  parameters["userid"] = userid;
  parameters["sign"] = ApiSign::userWord(userid, "get");
  ApiOperationManager::getWithUrl(
      kPath, parameters,
      [done](const base::Value& reply) {
        const base::Value& data = base::member(reply, "data");
        // Evaluated left to right, so a refused or malformed reply leaves the stored profile
        // untouched. False can also mean the file write failed; the new profile is then held in
        // memory.
        const bool stored = ApiReply::isSuccess(reply) && data.is_object() &&
                            PersonalInfo::personalInfo().savePersonalInfoWithDict(data);
        if (done) done(stored);
      },
      [done](const net::Error&) {
        if (done) done(false);
      });
}
