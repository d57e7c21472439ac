#include "Mine/MineApi.h"

#include <string>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSign.h"
#include "base/Log.h"

namespace {
const std::string kDoctorApp(ApiPaths::kDoctorApp);
}  // namespace

void MineApi::editInfo(const base::Value& fields, UpdateBlock update, ApiDone<std::monostate> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  const char* status = "edit";
  base::Value parameters = base::Value::object();
  parameters["command"] = "info";
  parameters["status"] = status;
  parameters["userid"] = pid;
  if (fields.is_object())
    for (const auto& [key, value] : fields.items()) parameters[key] = value;
  parameters["sign"] = ApiSign::userWord(pid, status);
  ApiOperationManager::manager()->POST(
      kDoctorApp, parameters,
      ApiReply::answering<std::monostate>(done,
                                          [update = std::move(update)](const base::Value&) {
                                            PersonalInfo record = PersonalInfo::personalInfo();
                                            if (update) update(record);
                                            if (!record.savePersonalInfo(record))
                                              base::logError() << "profile: the edited record was not archived";
                                            return ApiAnswer<std::monostate>::accepted({});
                                          }),
      ApiReply::failing(done));
}

void MineApi::hospitals(int provinceID, int cityID, ApiDone<base::Value> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = base::Value::object();
  parameters["command"] = "getHospital";
  parameters["userid"] = pid;
  parameters["province_id"] = provinceID;
  parameters["city_id"] = cityID;
  parameters["sign"] = ApiSign::of({pid, std::to_string(provinceID), std::to_string(cityID)});
  ApiOperationManager::manager()->POST(
      kDoctorApp, parameters,
      ApiReply::answering<base::Value>(
          done, [](const base::Value& reply) { return ApiAnswer<base::Value>::accepted(base::member(reply, "data")); }),
      ApiReply::failing(done));
}
