#include "Patients/PatientsApi.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/ToolTexts.h"

namespace {

// `timestamp`, `bind` (the pid followed by `bound`), `did`: the opening of every command here.
base::Value opening(const std::string& pid, std::initializer_list<std::string_view> bound) {
  const std::string timestamp = ApiSign::currentTimestamp();
  std::string bind = pid;
  for (auto value : bound) bind += value;
  base::Value parameters = base::Value::object();
  parameters["timestamp"] = timestamp;
  parameters["bind"] = bind;
  parameters["did"] = pid;
  return parameters;
}

// The sign goes last, over the time stamp and `bind` as sent.
void sign(base::Value& parameters) {
  parameters["sign"] = ApiSign::timestamp(base::stringValue(parameters["timestamp"]), base::stringValue(parameters["bind"]));
}

std::string route(const char* m) { return ApiPaths::route(ApiPaths::kIndex, std::string("a=chat&m=") + m); }

}  // namespace

ApiAnswer<std::string> PatientsApi::groupIdOf(const base::Value& reply) {
  const base::Value& gid = base::member(base::member(reply, "data"), "gid");
  const std::string id = gid.is_number() ? std::to_string(base::integerValue(gid)) : base::stringValue(gid);
  if (id.empty()) return ApiAnswer<std::string>::refused(ToolTexts::ApiReply::kBadReplyText, true);
  return ApiAnswer<std::string>::accepted(id);
}

std::vector<PatientGroupModel> PatientsApi::groupsFrom(const base::Value& data) {
  std::vector<PatientGroupModel> groups;
  if (!data.is_array()) return groups;
  for (const auto& item : data) {
    if (!item.is_object()) continue;
    const base::Value& id = base::member(item, "id");
    groups.push_back({id.is_number() ? std::to_string(base::integerValue(id)) : base::stringValue(id),
                      base::stringMember(item, "name")});
  }
  return groups;
}

void PatientsApi::patientHome(const std::string& uid, ApiDone<std::string> done) {
  base::Value parameters = opening(DoctorInfo::doctorInfo().pid, {uid});
  parameters["uid"] = uid;
  sign(parameters);
  ApiSessionManager::manager()->GET(route("patientHome"), parameters,
                                    ApiReply::answering<std::string>(done, groupIdOf), ApiReply::failing(done));
}

void PatientsApi::groupList(ApiDone<std::vector<PatientGroupModel>> done) {
  base::Value parameters = opening(DoctorInfo::doctorInfo().pid, {});
  sign(parameters);
  using Groups = std::vector<PatientGroupModel>;
  ApiSessionManager::manager()->GET(route("groupList"), parameters,
                                    ApiReply::answering<Groups>(done,
                                                                [](const base::Value& reply) {
                                                                  return ApiAnswer<Groups>::accepted(
                                                                      groupsFrom(base::member(reply, "data")));
                                                                }),
                                    ApiReply::failing(done));
}

void PatientsApi::groupUserEdit(const std::string& uid, const std::string& lastgid, const std::string& newgid,
                                ApiDone<std::monostate> done) {
  if (uid.empty() || lastgid.empty() || newgid.empty()) {
    if (done) done(ApiAnswer<std::monostate>::refused(ToolTexts::ApiReply::kBadReplyText, true));
    return;
  }
  base::Value parameters = opening(DoctorInfo::doctorInfo().pid, {uid, lastgid, newgid});
  parameters["uid"] = uid;
  parameters["lastgid"] = lastgid;
  parameters["newgid"] = newgid;
  sign(parameters);
  ApiSessionManager::manager()->GET(route("groupUserEdit"), parameters,
                                    ApiReply::answering<std::monostate>(done,
                                                                        [](const base::Value&) {
                                                                          return ApiAnswer<std::monostate>::accepted({});
                                                                        }),
                                    ApiReply::failing(done));
}
