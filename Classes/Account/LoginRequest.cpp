#include "Account/LoginRequest.h"

#include "Account/AccountKeys.h"
#include "Account/ClinicInfo.h"
#include "Account/DoctorInfo.h"
#include "Account/LoginViewController.h"
#include "Account/LogoutInfo.h"
#include "Shell/AppDelegate.h"
#include "Shell/ZVTabBarController.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/NSStringZV.h"
#include "Tool/ScreenMessage.h"
#include "Tool/RSAEncryptor.h"
#include "base/Log.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "services/Push.h"
#include "services/im/Client.h"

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

const char* LoginRequest::login(const std::string& phone, const std::string& password, DataBlock accepted,
                                TextBlock refused) {
  if (NSStringZV::empty(phone)) return LoginViewController::kNoPhoneText;
  if (NSStringZV::empty(password)) return LoginViewController::kNoPasswordText;
  auto onReply = [accepted = std::move(accepted), refused](const base::Value& reply) {
    if (!ApiReply::isSuccess(reply)) {
      if (refused) refused(reply.is_object() ? ApiReply::message(reply) : LoginViewController::kLoginFailedText);
    } else if (const base::Value& data = base::member(reply, "data"); !data.is_object()) {
      // An acceptance without a doctor cannot be stored or signed in to the IM service.
      base::logError() << "log-in: the accepted reply carries no doctor";
      if (refused) refused(LoginViewController::kLoginFailedText);
    } else if (accepted) {
      accepted(data);
    }
    base::UserDefaults::standard().removeObjectForKey(LoginViewController::kIsTourist);
  };
  auto onFailure = [refused](const net::Error&) {
    if (refused) refused(LoginViewController::kRequestFailedText);
  };
  if (!send(phone, password, pushRegistrationID(), std::move(onReply), std::move(onFailure)))
    return LoginViewController::kPasswordTooLongText;
  return nullptr;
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

void LoginRequest::saveSession(const std::string& phone, const std::string& password) {
  auto& defaults = base::UserDefaults::standard();
  defaults.setBool(true, ZVTabBarController::kLoginState);
  // The typed password is a secret: kept in the secure store, not in the user defaults.
  if (!base::SecureStore::shared().set(std::string(AccountKeys::kPassword), password))
    base::logError() << "log-in: the password was not kept";
  defaults.setObject(base::Value(phone), AccountKeys::kPhone);
  defaults.synchronize();
}

void LoginRequest::loginIMSDK(std::function<void(bool signedIn)> done) {
  initDoctorGroup();
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  auto client = services::im::Client::shared();
  client->asyncLogin(doctor.huanxin_username, doctor.huanxin_password,
                     [client, done = std::move(done)](base::Value loginInfo, std::optional<services::im::Error> error) {
                       if (error || loginInfo.is_null()) {
                         if (done) done(false);
                         return;
                       }
                       client->setIsAutoLoginEnabled(true);
                       client->setIsAutoFetchBuddyList(true);
                       const std::string pid = DoctorInfo::doctorInfo().pid;
                       services::Push::shared()->setTags({pid}, pid, &LoginViewController::tagsAliasCallback);
                       if (done) done(true);
                     });
}

void LoginRequest::uploadPushOptions() {
  auto client = services::im::Client::shared();
  if (!client) return;
  services::im::PushOptions options = client->pushOptions();
  options.nickname = DoctorInfo::doctorInfo().realname;
  options.displayStyle = services::im::PushDisplayStyle::MessageContent;
  client->asyncUpdatePushOptions(options, [](std::optional<services::im::Error>) {});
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
