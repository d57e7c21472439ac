#include "Account/AccountSession.h"

#include <set>
#include <utility>

#include "Account/AccountApi.h"
#include "Account/AccountKeys.h"
#include "Account/AccountRules.h"
#include "Account/AccountTexts.h"
#include "Account/ClinicInfo.h"
#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "Account/PersonalInfo.h"
#include "Account/PhotoZBar.h"
#include "Shell/AppDelegate.h"
#include "Tool/NSStringZV.h"
#include "Tool/RemoteBytes.h"
#include "Tool/ScreenMessage.h"
#include "base/Log.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "net/ImageLoader.h"
#include "services/Push.h"
#include "services/im/Client.h"

namespace {

using Origin = AccountSession::Origin;
using Outcome = AccountSession::Outcome;
using Steps = AccountSession::Steps;

// One log-in on its road; the blocks of its requests hold it until it ends.
struct Road {
  std::string phone;
  std::string password;
  Origin origin;
  Steps steps;

  bool signsIn() const { return origin != Origin::SilentRelogin; }
  void end(Outcome outcome) const {
    if (steps.done) steps.done(outcome);
  }
};
using RoadPtr = std::shared_ptr<const Road>;

// The reply's doctor into the records, in this order: DoctorInfo, ClinicInfo from
// `xiaozhan`, then the remembered log-in from the reply and the typed phone and password
// (keeping the avatar bytes it had).
void saveRecords(const base::Value& data, const Road& road) {
  // A record not written is held for the run, and told, by the record itself.
  DoctorInfo::doctorInfo().saveDoctorInfoWithDict(data);
  ClinicInfo::clinicInfo().saveClinicInfoWithDict(base::member(data, "xiaozhan"));
  auto remembered = LogoutInfo::logoutInfo();
  remembered.saveLogoutInfoWithDict(data);
  remembered.phone = road.phone;
  remembered.password = road.password;
  remembered.saveLogoutInfo(remembered);
}

// "loginState" YES and the typed phone in the user defaults, the typed password in the
// secure store: it is a secret, never a user default.
void openSession(const Road& road) {
  auto& defaults = base::UserDefaults::standard();
  defaults.setBool(true, AccountKeys::kLoginState);
  if (!base::SecureStore::shared().set(std::string(AccountKeys::kPassword), road.password))
    base::logError() << "log-in: the password was not kept";
  defaults.setObject(base::Value(road.phone), AccountKeys::kPhone);
  defaults.synchronize();
}

// Once per doctor and device; a refusal shows its msg, a failure the single network alert.
// Nobody waits for it, and its answer may come after the screen that asked has gone.
void initDoctorGroup(const std::string& pid) {
  const std::string key = std::string(AccountKeys::kInitDoctorGroupPrefix) + pid;
  if (base::UserDefaults::standard().boolForKey(key)) return;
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

void tagsAliasCallback(int code, const std::set<std::string>& tags, const std::string& alias) {
  std::string joined;
  for (const auto& tag : tags) joined += (joined.empty() ? "" : ",") + tag;
  base::logInfo() << "push tags: code " << code << ", tags " << joined << ", alias " << alias;
}

// The IM service took the doctor: its automatic log-in and buddy list, the push options
// (the modal log-in sets the display name only), then the tag.
void signedInToIm(const Road& road) {
  auto client = services::im::Client::shared();
  client->setIsAutoLoginEnabled(true);
  client->setIsAutoFetchBuddyList(true);
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  services::im::PushOptions options = client->pushOptions();
  options.nickname = doctor.realname;
  if (road.origin != Origin::ModalLogin) options.displayStyle = services::im::PushDisplayStyle::MessageContent;
  client->asyncUpdatePushOptions(options, [](std::optional<services::im::Error>) {});
  services::Push::shared()->setTags({doctor.pid}, doctor.pid, &tagsAliasCallback);
  if (road.origin == Origin::LoginScreen) {
    auto& defaults = base::UserDefaults::standard();
    defaults.setBool(true, AccountKeys::kLoginState);
    defaults.synchronize();
  }
}

void logInToIm(const RoadPtr& road) {
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  initDoctorGroup(doctor.pid);
  services::im::Client::shared()->asyncLogin(
      doctor.huanxin_username, doctor.huanxin_password,
      [road](base::Value loginInfo, std::optional<services::im::Error> error) {
        if (road->steps.imAnswered) road->steps.imAnswered();
        if (error || loginInfo.is_null()) {
          // Without the IM session the doctor cannot use what the visitor asked for: nobody
          // stays signed in, and the screen takes the next try.
          if (road->origin == Origin::ModalLogin) DoctorInfo::removeDoctorInfo();
          return road->end({Outcome::Kind::ImFailed, AccountTexts::kLoginFailedText});
        }
        signedInToIm(*road);
        road->end({Outcome::Kind::SignedIn, {}});
      });
}

// After the records: the session, then the IM log-in; the re-login ends here.
void continueSignedIn(const RoadPtr& road) {
  if (!road->signsIn()) return road->end({Outcome::Kind::SignedIn, {}});
  openSession(*road);
  logInToIm(road);
  base::UserDefaults::standard().removeObjectForKey(AccountKeys::kIsTourist);
}

void answered(const RoadPtr& road, const ApiAnswer<base::Value>& answer) {
  if (road->steps.owner && road->steps.owner->expired()) return;
  if (answer.isFailed()) return road->end({Outcome::Kind::Failed, AccountTexts::kRequestFailedText});
  if (answer.isRefused()) {
    // Any reply ends a visit.
    if (road->signsIn()) base::UserDefaults::standard().removeObjectForKey(AccountKeys::kIsTourist);
    return road->end({Outcome::Kind::Refused, answer.text(), answer.isBadReply()});
  }
  saveRecords(answer.value(), *road);
  if (road->origin == Origin::LoginScreen || road->origin == Origin::Registration) return continueSignedIn(road);
  const DoctorInfo stored = DoctorInfo::doctorInfo();
  PhotoZBar::storeAvatarFrom(stored.photo, stored.pid, [road] { continueSignedIn(road); });
}

// Keeps the avatar with the remembered log-in of `phone`, fetched off the main thread. The
// record is read again when the bytes arrive: only the log-in it was taken for gets them.
void rememberAvatar(const std::string& photo, const std::string& phone) {
  RemoteBytes::fetch(photo, [phone](base::Bytes bytes) {
    LogoutInfo remembered = LogoutInfo::logoutInfo();
    if (remembered.phone != phone) return;
    remembered.iconData = std::move(bytes);
    remembered.saveLogoutInfo(remembered);
  });
}

}  // namespace

std::optional<std::string> AccountSession::logIn(const std::string& phone, const std::string& password, Origin origin,
                                                 Steps steps) {
  if (NSStringZV::empty(phone)) return AccountTexts::kNoPhoneText;
  if (NSStringZV::empty(password)) return AccountTexts::kNoPasswordText;
  if (!AccountRules::fitsEncryption(password)) return AccountTexts::kPasswordTooLongText;
  if (steps.sending) steps.sending();
  auto road = std::make_shared<const Road>(Road{phone, password, origin, std::move(steps)});
  const std::optional<std::string> regId =
      origin == Origin::SilentRelogin ? std::nullopt : std::optional<std::string>(pushRegistrationID());
  const bool sent =
      AccountApi::login(phone, password, regId, [road](const ApiAnswer<base::Value>& answer) { answered(road, answer); });
  if (!sent) {
    // A password that fits and still cannot be encrypted: the application's key is broken.
    base::logError() << "log-in: the password could not be encrypted";
    road->end({Outcome::Kind::Failed, AccountTexts::kRequestFailedText});
  }
  return std::nullopt;
}

std::string AccountSession::pushRegistrationID() {
  auto stored = base::UserDefaults::standard().objectForKey(AccountKeys::kPushRegistrationID);
  return stored.is_string() ? stored.get<std::string>() : std::string();
}

bool AccountSession::logOut(std::function<void()> ended) {
  // One log-out at a time: a second touch meanwhile finds this set.
  static bool loggingOut = false;
  if (loggingOut) return false;
  loggingOut = true;
  auto im = services::im::Client::shared();
  im->asyncLogoff(true, [ended = std::move(ended)](std::optional<services::im::Error> error) mutable {
    if (error) services::im::Client::shared()->asyncLogoff(false, {});
    auto finish = [ended = std::move(ended)](base::Bytes avatar) {
      LogoutInfo remembered = LogoutInfo::logoutInfo();
      remembered.iconData = std::move(avatar);
      if (!remembered.saveLogoutInfo(remembered)) base::logError() << "log-out: the remembered log-in was not kept";
      DoctorInfo::removeDoctorInfo();
      PersonalInfo::removePersonInfo();
      ClinicInfo::removeClinicInfo();
      loggingOut = false;
      if (ended) ended();
      AppDelegate::showLogin();
    };
    const std::string photo = PersonalInfo::personalInfo().photo;
    if (auto cached = photo.empty() ? std::nullopt : net::ImageLoader::shared()->cachedPicture(photo))
      return finish(base::Bytes(cached->bytes.begin(), cached->bytes.end()));
    RemoteBytes::fetch(photo, std::move(finish), kLogoutAvatarTimeout);
  });
  return true;
}

void AccountSession::endSignedInElsewhere(std::weak_ptr<void> owner, std::function<void()> ended) {
  services::im::Client::shared()->asyncLogoff(
      false, [owner = std::move(owner), ended = std::move(ended)](std::optional<services::im::Error>) {
        if (owner.expired()) return;
        rememberAvatar(PersonalInfo::personalInfo().photo, LogoutInfo::logoutInfo().phone);
        DoctorInfo::removeDoctorInfo();
        PersonalInfo::removePersonInfo();
        ClinicInfo::removeClinicInfo();
        if (ended) ended();
      });
}
