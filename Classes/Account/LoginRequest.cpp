/*
 * Sends the log-in request, stores what an accepted reply brings and connects the doctor to the IM
 * and push services. The steps are separate calls and their order matters: loginIMSDK,
 * uploadPushOptions and initDoctorGroup take no doctor as an argument but read the stored
 * DoctorInfo, so saveRecords has to run before them. Answers come through blocks that hold no
 * screen of their own accord; whatever the caller's blocks capture lives until the reply.
 */
#include "Account/LoginRequest.h"

#include "Account/AccountApi.h"
#include "Account/AccountKeys.h"
#include "Account/ClinicInfo.h"
#include "Account/DoctorInfo.h"
#include "Account/LoginViewController.h"
#include "Account/LogoutInfo.h"
#include "Shell/AppDelegate.h"
#include "Shell/ZVTabBarController.h"
#include "Tool/NSStringZV.h"
#include "Tool/ScreenMessage.h"
#include "base/Log.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "services/Push.h"
#include "services/im/Client.h"

const char* LoginRequest::login(const std::string& phone, const std::string& password, DataBlock accepted,
                                TextBlock refused) {
  // For a blank phone or password the text is the return value and neither block is called, so a
  // caller has to handle both ways of being refused.
  if (NSStringZV::empty(phone)) return LoginViewController::kNoPhoneText;
  if (NSStringZV::empty(password)) return LoginViewController::kNoPasswordText;
  const bool sent =
      AccountApi::login(phone, password, pushRegistrationID(),
                        [accepted = std::move(accepted), refused](const ApiAnswer<base::Value>& answer) {
                          // A failed request returns before the removal at the end, so a visitor
                          // whose network dropped is still a visitor.
                          if (answer.isFailed()) {
                            if (refused) refused(LoginViewController::kRequestFailedText);
                            return;
                          }
                          if (answer.isAccepted()) {
                            if (accepted) accepted(answer.value());
                          } else if (refused) {
                            refused(answer.text());
                          }
                          // Runs after the caller's block, which therefore still finds the visitor
                          // mark in place.
                          base::UserDefaults::standard().removeObjectForKey(LoginViewController::kIsTourist);
                        });
  if (!sent) return LoginViewController::kPasswordTooLongText;
  return nullptr;
}

std::string LoginRequest::pushRegistrationID() {
  auto stored = base::UserDefaults::standard().objectForKey(AppDelegate::kPushRegistrationID);
  // A missing, null or otherwise non-string value becomes "", so the log-in goes out without an
  // identifier instead of failing on the conversion.
  return stored.is_string() ? stored.get<std::string>() : std::string();
}

void LoginRequest::saveRecords(const base::Value& data, const std::string& phone, const std::string& password) {
  DoctorInfo::doctorInfo().saveDoctorInfoWithDict(data);
  ClinicInfo::clinicInfo().saveClinicInfoWithDict(base::member(data, "xiaozhan"));
  // Starts from what is already remembered, so that what the reply does not replace survives. The
  // typed phone and password are set after the reply's data and thus win over it, and the save
  // comes last to store the completed record.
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
                       // An answer with no error but without log-in information counts as a
                       // failure too, and leaves auto-login and the push tags untouched.
                       if (error || loginInfo.is_null()) {
                         if (done) done(false);
                         return;
                       }
                       client->setIsAutoLoginEnabled(true);
                       client->setIsAutoFetchBuddyList(true);
                       // Read anew when the answer comes, not taken from `doctor`, so the tags
                       // follow the record stored at that moment.
                       const std::string pid = DoctorInfo::doctorInfo().pid;
                       services::Push::shared()->setTags({pid}, pid, &LoginViewController::tagsAliasCallback);
                       if (done) done(true);
                     });
}

void LoginRequest::uploadPushOptions() {
  auto client = services::im::Client::shared();
  if (!client) return;
  // Begins with the client's current options and changes two of them, so the rest go back as they
  // were. The answer is ignored.
  services::im::PushOptions options = client->pushOptions();
  options.nickname = DoctorInfo::doctorInfo().realname;
  options.displayStyle = services::im::PushDisplayStyle::MessageContent;
  client->asyncUpdatePushOptions(options, [](std::optional<services::im::Error>) {});
}

void LoginRequest::initDoctorGroup() {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  const std::string key = LoginViewController::kInitDoctorGroupPrefix + pid;
  // The key ends in the pid, so doctors sharing a device are initialised separately. The mark is
  // set on acceptance alone; after a refusal or a failure it stays unset and the next call asks
  // again.
  if (base::UserDefaults::standard().boolForKey(key)) return;
  // Its answer may come after the screen that asked has gone; it needs nothing of it.
  AccountApi::initDoctorGroup(pid, [key](const ApiAnswer<std::monostate>& answer) {
    if (answer.isFailed()) {
      ScreenMessage::showNetworkFailure();
      return;
    }
    if (answer.isRefused()) {
      ScreenMessage::showMessage(answer.text());
      return;
    }
    base::UserDefaults::standard().setBool(true, key);
  });
}
