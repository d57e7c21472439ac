#include "Account/LoginRequest.h"

#include "Account/ClinicInfo.h"
#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "Shell/AppDelegate.h"
#include "Tool/ApiSign.h"
#include "Tool/RSAEncryptor.h"
#include "base/UserDefaults.h"

namespace {
constexpr const char* kPath = "club/doctorApp.interface.php";
}  // namespace

bool LoginRequest::send(const std::string& phone, const std::string& password, const std::optional<std::string>& regId,
                        ReplyBlock success, ErrorBlock failure) {
  auto encrypted = RSAEncryptor::encryptString(password);
  if (!encrypted) return false;
  base::Value parameters = base::Value::object();
  parameters["command"] = "login";
  parameters["phone"] = phone;
  parameters["password"] = *encrypted;
  if (regId) parameters["reg_id"] = *regId;
  parameters["sign"] = ApiSign::phone(phone);
  auto manager = ApiOperationManager::manager();
  manager->POST(
      kPath, parameters,
      [success = std::move(success)](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (success) success(reply);
      },
      [failure = std::move(failure)](const std::shared_ptr<net::HttpTask>&, const net::Error& error) {
        if (failure) failure(error);
      });
  return true;
}

std::string LoginRequest::pushRegistrationID() {
  auto stored = base::UserDefaults::standard().objectForKey(AppDelegate::kPushRegistrationID);
  return stored.is_string() ? stored.get<std::string>() : std::string();
}

void LoginRequest::saveRecords(const base::Value& data, const std::string& phone, const std::string& password) {
  DoctorInfo::doctorInfo().saveDoctorInfoWithDict(data);
  ClinicInfo::clinicInfo().saveClinicInfoWithDict(base::member(data, "xiaozhan"));
  auto remembered = LogoutInfo::logoutInfo();
  remembered.saveLogoutInfoWithDict(data);
  remembered.phone = phone;
  remembered.password = password;
  remembered.saveLogoutInfo(remembered);
}
