#include "Contacts/ContactsApi.h"

#include "Account/DoctorInfo.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"

namespace {

ApiAnswer<base::Value> dataList(const base::Value& reply) {
  const base::Value& data = base::member(reply, "data");
  return ApiAnswer<base::Value>::accepted(data.is_array() ? data : base::Value::array());
}

}  // namespace

void ContactsApi::relations(ApiDone<base::Value> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = base::Value::object();
  parameters["userid"] = pid;
  parameters["sign"] = ApiSign::user(pid);
  ApiSessionManager::manager()->GET(ApiPaths::route(ApiPaths::kIndex, "a=chat&m=getRelation"), parameters,
                                    ApiReply::answering<base::Value>(done, dataList), ApiReply::failing(done));
}

void ContactsApi::contactStatus(const std::string& contacts, ContactsFor purpose, ApiDone<base::Value> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = ApiSign::chatParameters(pid);
  parameters["contacts"] = contacts;
  parameters["type"] = purpose == ContactsFor::Adding ? "add" : "invite";
  ApiSessionManager::manager()->POST(ApiPaths::route(ApiPaths::kIndex, "a=chat&m=contactStatus"), parameters,
                                     ApiReply::answering<base::Value>(done, dataList), ApiReply::failing(done));
}
