#include "Account/LoginRequest.h"

#include "Account/ClinicInfo.h"
#include "Account/DoctorInfo.h"
#include "Account/LoginViewController.h"
#include "Account/LogoutInfo.h"
#include "Shell/AppDelegate.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/ScreenMessage.h"
#include "Tool/RSAEncryptor.h"
#include "base/UserDefaults.h"

namespace {
constexpr const char* kPath = "club/doctorApp.interface.php";
constexpr const char* kDoctorGroupPath = "index.interface.php?a=chat&m=groupInit";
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

void LoginRequest::initDoctorGroup() {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  const std::string key = LoginViewController::kInitDoctorGroupPrefix + pid;
  if (base::UserDefaults::standard().boolForKey(key)) return;
  const std::string timestamp = ApiSign::currentTimestamp();
  base::Value parameters = base::Value::object();
  parameters["sign"] = ApiSign::timestamp(timestamp, pid);
  parameters["timestamp"] = timestamp;
  parameters["bind"] = pid;
  parameters["did"] = pid;
  // Its answer may come after the screen that asked has gone; it needs nothing of it.
  ApiSessionManager::manager()->GET(
      kDoctorGroupPath, parameters,
      [key](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (ApiReply::code(reply) != 0) {
          ScreenMessage::showMessage(ApiReply::message(reply));
          return;
        }
        base::UserDefaults::standard().setBool(true, key);
      },
      [](const std::shared_ptr<net::HttpTask>&, const net::Error&) { ScreenMessage::showNetworkFailure(); });
}
