/*
 * Posts a signed edit of the profile and, through save, carries an accepted edit over into the
 * stored record. save wraps send and turns the server's answer or the network error into one
 * Outcome for `done`.
 */
#include "Mine/ProfileEditRequest.h"

#include <utility>

#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSign.h"
#include "base/Log.h"

namespace {
constexpr const char* kStatus = "edit";
}  // namespace

void ProfileEditRequest::send(const base::Value& fields, ReplyBlock success, ErrorBlock failure) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = base::Value::object();
  parameters["command"] = "info";
  parameters["status"] = kStatus;
  parameters["userid"] = pid;
  // A field named like an earlier member replaces it, but `sign` is set afterwards and cannot be
  // replaced. Fields that are not an object add nothing.
  if (fields.is_object())
    for (const auto& [key, value] : fields.items()) parameters[key] = value;
  parameters["sign"] = ApiSign::userWord(pid, kStatus);
  ApiOperationManager::manager()->POST(
      kPath, parameters,
      [success = std::move(success)](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (success) success(reply);
      },
      [failure = std::move(failure)](const std::shared_ptr<net::HttpTask>&, const net::Error& error) {
        if (failure) failure(error);
      });
}

void ProfileEditRequest::save(const base::Value& fields, UpdateBlock update, DoneBlock done) {
  send(
      fields,
      [update = std::move(update), done](const base::Value& reply) {
        if (!ApiReply::isSuccess(reply)) {
          if (done) done(Outcome::Refused);
          return;
        }
        // Read when the reply comes, not when the request leaves, so an edit archived in between
        // is kept.
        PersonalInfo record = PersonalInfo::personalInfo();
        if (update) update(record);
        if (!record.savePersonalInfo(record)) base::logError() << "profile: the edited record was not archived";
        if (done) done(Outcome::Saved);
      },
      [done](const net::Error&) {
        if (done) done(Outcome::NetworkFailure);
      });
}
