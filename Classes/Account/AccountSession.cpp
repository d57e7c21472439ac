#include "Account/AccountSession.h"

#include <cerrno>
#include <set>
#include <utility>

#include "Account/AccountApi.h"
#include "Account/AccountKeys.h"
#include "Account/AccountRules.h"
#include "Account/AccountTexts.h"
#include "Account/ClinicInfo.h"
#include "Account/DoctorInfo.h"
#include "Account/LoginNotKept.h"
#include "Account/LogoutInfo.h"
#include "Account/PersonalInfo.h"
#include "Account/PhotoZBar.h"
#include "Circle/CircleScreens.h"
#include "Literature/LiteratureScreens.h"
#include "Messaging/MessagingScreens.h"
#include "Mine/MineScreens.h"
#include "Shell/AppDelegate.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/NSStringZV.h"
#include "Tool/RemoteBytes.h"
#include "Tool/ScreenMessage.h"
#include "base/Log.h"
#include "base/SandboxScoped.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "net/ImageLoader.h"
#include "services/Push.h"
#include "services/im/Client.h"
#include "ui/WebView.h"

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

// The reply's doctor into the records: the remembered log-in from the reply and the typed
// phone and password (keeping the avatar bytes it had), DoctorInfo, then ClinicInfo from
// `xiaozhan`. The record that signs the doctor in comes after the remembered log-in: the
// process may end between two writes, and a start that finds the doctor signed in must find
// his own log-in to renew the session with, never the one of the doctor before him.
void saveRecords(const base::Value& data, const Road& road) {
  auto remembered = LogoutInfo::logoutInfo();
  remembered.saveLogoutInfoWithDict(data);
  remembered.phone = road.phone;
  remembered.password = road.password;
  remembered.saveLogoutInfo(remembered);
  const int error = errno;
  // A record not written is held for the run, and told, by the record itself.
  DoctorInfo::doctorInfo().saveDoctorInfoWithDict(data);
  ClinicInfo::clinicInfo().saveClinicInfoWithDict(base::member(data, "xiaozhan"));
  // What the next start renews the session with, read back as it will read it (the phone of
  // a file that cannot be written comes from the doctor's record).
  const LogoutInfo kept = LogoutInfo::logoutInfo();
  if (kept.password != road.password || NSStringZV::empty(kept.phone)) {
    base::logError() << "log-in: the remembered log-in was not kept";
    LoginNotKept::tell(error);
  }
}

// "loginState" YES and the typed phone in the user defaults, the typed password in the
// secure store: it is a secret, never a user default.
void openSession(const Road& road) {
  auto& defaults = base::UserDefaults::standard();
  defaults.setBool(true, AccountKeys::kLoginState);
  if (!base::SecureStore::shared().set(std::string(AccountKeys::kPassword), road.password)) {
    const int error = errno;
    base::logError() << "log-in: the password was not kept";
    LoginNotKept::tell(error);
  }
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
void signedInToIm(Origin origin) {
  auto client = services::im::Client::shared();
  client->setIsAutoLoginEnabled(true);
  client->setIsAutoFetchBuddyList(true);
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  services::im::PushOptions options = client->pushOptions();
  options.nickname = doctor.realname;
  if (origin != Origin::ModalLogin) options.displayStyle = services::im::PushDisplayStyle::MessageContent;
  // No completion: options the phone cannot keep are told by the chat service as its store's.
  client->asyncUpdatePushOptions(options, nullptr);
  services::Push::shared()->setTags({doctor.pid}, doctor.pid, &tagsAliasCallback);
  if (origin == Origin::LoginScreen) {
    auto& defaults = base::UserDefaults::standard();
    defaults.setBool(true, AccountKeys::kLoginState);
    defaults.synchronize();
  }
}

// Written before the first thing a session's end drops and removed after the last: the
// process may end in the middle, and the next start finishes what it finds begun.
void markEnding(bool ending) {
  auto& defaults = base::UserDefaults::standard();
  if (ending)
    defaults.setBool(true, AccountKeys::kSessionEnding);
  else
    defaults.removeObjectForKey(AccountKeys::kSessionEnding);
  defaults.synchronize();
}

// What a session holds, dropped at its end: the IM session and the account it remembers, the
// doctor's, personal and clinic records with the secrets they keep (the typed password, the IM
// password), then the account's data that is kept under no doctor's name: the stored replies
// and pages, the pictures and the lists kept for offline use, the circle's unsent posts and
// profile flag, the literature's search history, the chat's voice recordings. The remembered
// log-in stays for the log-in screen, and what is kept under the doctor's own name (his picture
// stores, downloads, comment drafts, and his chats under his IM account) stays his.
void dropSession() {
  // The device leaves the account's push notices with it.
  services::im::Client::shared()->signOutLocally(true);
  DoctorInfo::removeDoctorInfo();
  PersonalInfo::removePersonInfo();
  ClinicInfo::removeClinicInfo();
  ApiSessionManager::removeStoredReplies();
  ui::WebView::removeStoredPages();
  net::ImageLoader::shared()->clearMemory();
  if (!MineScreens::clearCaches()) base::logError() << "session end: the caches were not emptied";
  CircleScreens::forgetDoctor();
  if (!LiteratureScreens::forgetSearchHistory()) base::logError() << "session end: the search history was not emptied";
  if (!MessagingScreens::forgetRecordings()) base::logError() << "session end: the voice recordings stay";
}

// The launch found the record without its IM password (its write failed, and was told): the
// silent re-login brings it again, and the chat waits for it.
bool& chatAwaitsRecord() {
  static base::SandboxScoped<bool> awaits;
  return *awaits.get([] { return std::make_shared<bool>(false); });
}

// The chat a signed-in start needs: the IM account the doctor's record names, which the IM
// service logs in at launch when it remembers it whole. Where it remembers none, half of one
// or another's (its write failed, or the process ended before it, after the record's), the
// chat logs in from the record as the log-in did; when that fails, the doctor is asked to log
// in again, in words.
void resumeChat(const DoctorInfo& doctor) {
  // A record that names no IM account has no chat to make.
  if (doctor.huanxin_username.empty()) return;
  auto im = services::im::Client::shared();
  const std::string remembered = im->rememberedUsername();
  if (remembered == doctor.huanxin_username) return;
  if (!remembered.empty()) im->signOutLocally();
  chatAwaitsRecord() = doctor.huanxin_password.empty();
  if (chatAwaitsRecord()) return;
  base::logWarning() << "launch: the IM account was not remembered; it logs in from the doctor's record";
  im->asyncLogin(
      doctor.huanxin_username, doctor.huanxin_password,
      [pid = doctor.pid, username = doctor.huanxin_username](base::Value loginInfo,
                                                             std::optional<services::im::Error> error) {
        const DoctorInfo now = DoctorInfo::doctorInfo();
        if (now.pid != pid || now.huanxin_username != username) {
          // The session it was made for ended meanwhile: the chat goes with it.
          if (!error) services::im::Client::shared()->signOutLocally(true);
          return;
        }
        // As the log-in screen's road goes on, the session's flag aside.
        if (!error && !loginInfo.is_null()) return signedInToIm(Origin::SilentRelogin);
        if (error && error->code == services::im::Error::Code::ServiceUnavailable) {
          ScreenMessage::showNetworkFailure();
          return;
        }
        AppDelegate::showLogin();
        ScreenMessage::showMessage(AccountTexts::kLoginFailedText);
      });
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
        signedInToIm(road->origin);
        road->end({Outcome::Kind::SignedIn, {}});
      });
}

// After the records: the session, then the IM log-in; the re-login ends here.
void continueSignedIn(const RoadPtr& road) {
  if (!road->signsIn()) {
    if (std::exchange(chatAwaitsRecord(), false)) resumeChat(DoctorInfo::doctorInfo());
    return road->end({Outcome::Kind::SignedIn, {}});
  }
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
  // One log-out at a time: a second touch meanwhile finds it under way. It is under way while
  // its steps still hold it and it has not finished.
  static std::weak_ptr<bool> underWay;
  if (auto current = underWay.lock(); current && *current) return false;
  auto running = std::make_shared<bool>(true);
  underWay = running;
  // From the touch on the doctor has left: a start after the process ended meanwhile (the
  // service's answer and the avatar may take seconds) finishes the log-out.
  markEnding(true);
  auto im = services::im::Client::shared();
  im->asyncLogoff(true, [ended = std::move(ended), running](std::optional<services::im::Error> error) mutable {
    if (error) services::im::Client::shared()->asyncLogoff(false, {});
    auto finish = [ended = std::move(ended), running](base::Bytes avatar) {
      LogoutInfo remembered = LogoutInfo::logoutInfo();
      remembered.iconData = std::move(avatar);
      if (!remembered.saveLogoutInfo(remembered)) base::logError() << "log-out: the remembered log-in was not kept";
      dropSession();
      markEnding(false);
      *running = false;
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
        endSession();
        if (ended) ended();
      });
}

void AccountSession::endSession() {
  markEnding(true);
  dropSession();
  markEnding(false);
}

void AccountSession::resumeAtLaunch() {
  if (base::UserDefaults::standard().boolForKey(AccountKeys::kSessionEnding)) endSession();
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  // Without the doctor's records the log-in screen comes first; an IM session restored
  // from the last run would refuse its IM log-in, so the stored one is dropped unused.
  if (doctor.pid.empty()) return services::im::Client::shared()->signOutLocally();
  resumeChat(doctor);
}
