#include "Account/AccountSession.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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
#include "Account/RecordArchive.h"
#include "Account/SessionEndMark.h"
#include "Circle/CircleScreens.h"
#include "Literature/LiteratureScreens.h"
#include "Messaging/MessagingScreens.h"
#include "Mine/MineScreens.h"
#include "Shell/AppDelegate.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/HudHelper.h"
#include "Tool/KeptForDoctor.h"
#include "Tool/KeptSends.h"
#include "Tool/NSStringExtension.h"
#include "Tool/NSStringZV.h"
#include "Tool/RemoteBytes.h"
#include "Tool/ScreenMessage.h"
#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/FirstFailure.h"
#include "base/Log.h"
#include "base/Memory.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/SandboxScoped.h"
#include "base/SecureStore.h"
#include "base/Storage.h"
#include "base/UserDefaults.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "services/Push.h"
#include "services/im/Client.h"
#include "ui/AlertView.h"
#include "ui/ImagePipeline.h"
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
  // The doctor whose records stood as it began: what he typed is kept for him, not shown to
  // another account it signs in.
  std::string pidBefore;
  // It sends the pair of a change that waits (LogoutInfo::pendingChange), after the remembered
  // pair was refused.
  bool triesChange = false;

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
// his own log-in to renew the session with, never the one of the doctor before him. The
// remembered log-in is saved once, whole (a start renews the session with it, and a start ended
// at any of its writes must leave the doctor as he was). A log-in of another account than the one
// whose records stood, whose remembered password of another phone stays (the storage did not
// remove it), writes no record: a start would sign that one in. 0 when the records are written,
// else the error of what stayed.
int saveRecords(const base::Value& data, const Road& road) {
  LogoutInfo remembered = LogoutInfo::logoutInfo();
  remembered.phone = road.phone;
  remembered.password = road.password;
  const int error = remembered.saveLogoutInfo(remembered) ? 0 : (errno != 0 ? errno : EIO);
  // What the next start renews the session with, read back as it will read it (the phone of
  // a file that cannot be written comes from the doctor's record).
  const LogoutInfo kept = LogoutInfo::logoutInfo();
  const bool another = road.pidBefore.empty() || road.pidBefore != base::stringMember(data, "pid");
  if (another && !kept.password.empty() && NSStringExtension::trim(kept.phone) != road.phone) {
    base::logError() << "log-in: the remembered log-in of the account before stays; nothing is written";
    return error != 0 ? error : EIO;
  }
  // A record not written is held for the run, and told, by the record itself.
  DoctorInfo::doctorInfo().saveDoctorInfoWithDict(data);
  ClinicInfo::clinicInfo().saveClinicInfoWithDict(base::member(data, "xiaozhan"));
  if (kept.password != road.password || NSStringZV::empty(kept.phone)) {
    base::logError() << "log-in: the remembered log-in was not kept";
    LoginNotKept::tell(error);
  }
  return 0;
}

// A change that waits for another account than the one `data` signs in goes before that one's
// records are written: it is never sent for him, nor for the account before once his records
// stand. 0 when none stays, else the error of the removal.
int dropOthersChange(const Road& road, const base::Value& data) {
  const auto waiting = LogoutInfo::pendingChange();
  if (!waiting || waiting->isFor(road.phone, base::stringMember(data, "pid"), base::stringMember(data, "phone"))) return 0;
  errno = 0;
  if (LogoutInfo::dropPendingChange(*waiting)) return 0;
  return errno != 0 ? errno : EIO;
}

// The words for a log-in refused because what would sign in the account before stays.
std::string lastLoginStaysText(int error) {
  using namespace AccountTexts;
  return base::storage::wordsFor(base::storage::writeFaultOf(error), kLastLoginStaysFullText, kLastLoginStaysText,
                                 kLastLoginStaysNowText);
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

// What the session holds in memory and in flight goes before anything else of it: no answer to a
// request made under it is taken from here on (it would write, cache or show what the session
// received after its end), and no memory cache keeps what it fetched or showed. Nothing it
// stopped reads as running: its downloads let go (and read paused) as they are dropped, and no
// overlay stays waiting for an answer that will not come.
void forgetInMemory() {
  net::HttpClient::shared().endSession();
  HudHelper::hideAllHUDs();
  net::ImageLoader::shared()->clearMemory();
  ui::ImagePipeline::shared()->forgetAll();
  MessagingScreens::forgetShownMedia();
  // Once the end is through and its screens are gone, what they freed goes back to the system.
  base::RunLoop::main().post(base::memory::giveBack);
}

// What the doctor `pid` typed and the phone kept for him (his unsent posts, his search history),
// as `step` moves it; whether all of it moved, errno saying why of the first that did not.
bool moveTyped(KeptForDoctor::Step step, const std::string& pid) {
  base::FirstFailure moved;
  moved.note(CircleScreens::moveDrafts(step, pid));
  moved.note(LiteratureScreens::moveSearchHistory(step, pid));
  // His sends are kept in a folder of his own from the tap: only his log-out moves them.
  if (step == KeptForDoctor::Step::Drop) moved.note(KeptSends::dropFor(pid));
  return moved.answer();
}

// A shared phone keeps what the last few accounts typed (their kept sends with it), not every
// account's for good: `pid`'s and the others' written last. Whether all that was to go went.
bool boundKept(const std::string& pid) {
  return KeptForDoctor::bound(pid, {KeptSends::kFolder}, LiteratureScreens::keptSearchHistoryHoldsNothing);
}

// The signed-in doctor gets back what was kept for him. His posts kept come over those that stand
// only when these are nobody's (the records before were another's, or none); his search history
// kept comes over the one that stands, which is his only when it could not come back before. Only
// beside a record kept that names him (written and synced before): a record held for this run
// alone (its write failed, and was told) leaves the next start with no record, which would find
// what came back under its own names nobody's, and offer it to the next account. It stays kept for
// him until a log-in or a start finds his record kept (a record not kept was told at its write).
// Where the storage refuses what it takes to give it back, what stays kept for him is told in the
// storage's words: nothing when nothing is to tell.
std::optional<std::string> giveBackTyped(bool overLive) {
  using Step = KeptForDoctor::Step;
  const std::string pid = DoctorInfo::doctorInfo().pid;
  if (pid.empty()) return std::nullopt;
  if (DoctorInfo::pidKept() != pid) {
    base::logWarning() << "sign-in: his record is not kept; what was kept for him stays kept for him";
    return std::nullopt;
  }
  const auto staysKept = [&pid](int error) -> std::optional<std::string> {
    if (!KeptForDoctor::holdsAny(pid)) return std::nullopt;
    using namespace AccountTexts;
    return base::storage::wordsFor(base::storage::writeFaultOf(error), kKeptNotBackFullText, kKeptNotBackText,
                                   kKeptNotBackNowText);
  };
  // His before they stand at their own names: a start that finds them there knows whose they are.
  if (!KeptForDoctor::own(pid)) {
    const int error = errno != 0 ? errno : EIO;
    base::logError() << "sign-in: whose the drafts are could not be kept: " << std::strerror(error)
                     << "; what was kept for him stays kept for him";
    return staysKept(error);
  }
  base::FirstFailure given;
  given.note(CircleScreens::moveDrafts(overLive ? Step::GiveBackOverLive : Step::GiveBack, pid));
  given.note(LiteratureScreens::moveSearchHistory(Step::GiveBackOverLive, pid));
  if (given.answer()) return std::nullopt;
  const int error = errno;
  base::logError() << "sign-in: what was kept for the doctor is not all back: " << std::strerror(error)
                   << "; the next start tries again";
  return staysKept(error);
}

// What the files at their own names hold (the unsent posts, the search history) is the doctor's
// whom the owner mark names (KeptForDoctor::owner), or, in a home that has no mark, the one's
// whose record is kept. Before `signingIn` (a pid, or none: a start that finds no record) is
// signed in over them, another doctor's are kept for him (under the bound), as an end he did not
// ask for keeps them, and the mark then names nobody: so a run whose record was not kept (a full
// phone) leaves what he typed his, offered to no other account, and his with his next record
// kept. A visitor's stay as they are. What nobody can say whose it is (no mark and no record kept:
// a home of an earlier version) goes: it is offered to no account. 0 when none of it stands
// for him, else the error of what stayed.
int keepWhatOthersTyped(const std::string& signingIn) {
  const std::optional<std::string> marked = KeptForDoctor::owner();
  const std::string owner = marked ? *marked : DoctorInfo::pidKept();
  if (owner == KeptForDoctor::kNobody || (!owner.empty() && owner == signingIn)) return 0;
  base::files::LastingChanges moves;
  base::FirstFailure kept;
  if (owner.empty()) {
    base::logWarning() << "sign-in: whose the drafts at their own names are is not known; they go";
    kept.note(CircleScreens::forgetDoctor());
    kept.note(LiteratureScreens::forgetSearchHistory());
  } else {
    kept.note(moveTyped(KeptForDoctor::Step::Keep, owner));
    if (kept.answer() && !boundKept(owner))
      base::logError() << "sign-in: what was kept for other doctors stays: " << std::strerror(errno);
  }
  kept.note(moves.sync());
  if (const int error = kept.error()) {
    base::logError() << "sign-in: what another doctor typed stays at its own names: " << std::strerror(error);
    return error;
  }
  // Nothing stands there now: a later start need not look again. One that finds the mark still
  // naming him looks, and finds nothing.
  KeptForDoctor::own(std::string(KeptForDoctor::kNobody));
  return 0;
}

// A record of the session, gone with what was set aside of it or left half-written.
bool removeRecord(std::string_view file) {
  const auto path = RecordArchive::documentPath(file);
  return base::files::remove(path) && base::files::removeCopiesOf(path);
}

// What a session holds, dropped at its end: the IM session and the account it remembers, the
// doctor's, personal and clinic records with the secrets they keep (the typed password, the IM
// password), then the account's data that is kept under no doctor's name: the stored replies
// and pages, the pictures and the lists kept for offline use, the circle's unsent posts and
// profile flag, the literature's search history, the chat's voice recordings. The remembered
// log-in stays for the log-in screen, and what is kept under the doctor's own name (his picture
// stores, downloads, comment drafts, and his chats under his IM account) stays his. An end he did
// not ask for keeps his unsent posts and his search history for him first (KeptForDoctor); what
// of them could not be kept stays where it is, and his record with it, which names whose they
// are, for the end's finish to keep; a log-out drops what was kept for him too. Every step is
// taken whatever an earlier one met; 0 when all is gone, else the error of the first that stayed.
int dropSession() {
  int first = 0;
  const auto step = [&first](bool gone, std::string_view what) {
    if (gone) return;
    const int error = errno != 0 ? errno : EIO;
    base::logError() << "session end: " << what << " stays: " << std::strerror(error);
    if (first == 0) first = error;
  };
  forgetInMemory();
  // What goes lasts a power cut before the end is told done: each folder it leaves is synced once.
  base::files::LastingChanges removals;
  // Whose session it is, read before his record goes (nobody's when it does not read).
  const std::string pid = DoctorInfo::pidOfRecord();
  const bool unasked = SessionEndMark::unasked();
  errno = 0;
  const bool kept = !unasked || pid.empty() || moveTyped(KeptForDoctor::Step::Keep, pid);
  step(kept, "what the doctor typed");
  // A shared phone keeps what the last few accounts typed, not every account's for good; what of
  // the others' stays goes at the next end that keeps some.
  if (unasked && !pid.empty() && !boundKept(pid))
    base::logError() << "session end: what was kept for other doctors stays: " << std::strerror(errno);
  // The device leaves the account's push notices with it.
  services::im::Client::shared()->signOutLocally(true);
  errno = 0;
  step(kept ? DoctorInfo::removeDoctorInfo() : DoctorInfo::forgetSecrets(), "the doctor's record");
  PersonalInfo::removePersonInfo();
  step(removeRecord(AccountKeys::kPersonalInfoFile), "the personal record");
  ClinicInfo::removeClinicInfo();
  step(removeRecord(AccountKeys::kClinicInfoFile), "the clinic record");
  step(ApiSessionManager::removeStoredReplies(), "the stored replies");
  step(ui::WebView::removeStoredPages(), "the stored pages");
  step(MineScreens::clearCaches(), "the picture cache");
  if (kept) {
    step(CircleScreens::forgetDoctor(), "the circle's unsent posts");
    step(LiteratureScreens::forgetSearchHistory(), "the search history");
  }
  if (!unasked && !pid.empty()) step(moveTyped(KeptForDoctor::Step::Drop, pid), "what was kept for the doctor");
  step(MessagingScreens::forgetRecordings(), "the voice recordings");
  step(removals.sync(), "what was removed");
  auto& defaults = base::UserDefaults::standard();
  defaults.removeObjectForKey(AccountKeys::kSessionEnding);
  step(defaults.synchronize(), "the settings");
  return first;
}

// Whether a session's end was begun and not finished: its mark stands (or an earlier version's
// setting says so).
bool endPending() {
  return SessionEndMark::stands() || base::UserDefaults::standard().boolForKey(AccountKeys::kSessionEnding);
}

// The words for an end that could not drop all the session held, by what stayed.
std::string unfinishedText(int error) {
  using namespace AccountTexts;
  return base::storage::wordsFor(base::storage::writeFaultOf(error), kLogoutUnfinishedFullText,
                                 kLogoutUnfinishedText, kLogoutUnfinishedNowText);
}

// Drops what the session held and, when all is gone, the mark; 0 when the end is whole, else the
// error of what stayed. The mark stays for the next start, or log-in, to finish.
int endSessionNow() {
  const int error = dropSession();
  if (error == 0 && (!SessionEndMark::stands() || SessionEndMark::remove())) return 0;
  return error != 0 ? error : errno != 0 ? errno : EIO;
}

// An end the doctor did not ask for, marked: without even the mark's room it goes at once; what it
// cannot drop then stays told. A storage that takes not even the mark cannot stop it: the session
// stays ended for this run.
void markUnaskedEnd() {
  using SessionEndMark::Ending;
  if (SessionEndMark::place(Ending::Unasked) == SessionEndMark::Placed::Refused)
    SessionEndMark::standForThisRun(Ending::Unasked);
}

// The words for a log-in refused because the end of the session before could not be finished.
std::string lastEndUnfinishedText(int error) {
  using namespace AccountTexts;
  return base::storage::wordsFor(base::storage::writeFaultOf(error), kLastLogoutUnfinishedFullText,
                                 kLastLogoutUnfinishedText, kLastLogoutUnfinishedNowText);
}

// The same, with the words that tell an end that is not whole.
std::optional<std::string> finishEnd() {
  const int error = endSessionNow();
  if (error == 0) return std::nullopt;
  return unfinishedText(error);
}

// Whether this run ended a session because its records could not be read: the log-in screen
// says so, once.
bool& endedUnreadableFlag() {
  static base::SandboxScoped<bool> ended;
  return *ended.get([] { return std::make_shared<bool>(false); });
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
        if (const auto staysKept = giveBackTyped(road->pidBefore != DoctorInfo::doctorInfo().pid))
          ScreenMessage::showMessage(*staysKept);
        if (KeptForDoctor::takeRemoved(DoctorInfo::doctorInfo().pid))
          ScreenMessage::showMessage(AccountTexts::kKeptRemovedText);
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

void send(const RoadPtr& road);

// Whether the road sends `pair`'s phone (as the road trims it) and password.
bool sends(const Road& road, const LogoutInfo& pair) {
  return NSStringExtension::trim(pair.phone) == road.phone && pair.password == road.password;
}

// The pair of a change that waits, to try once the pair the road sent was refused: when it sent
// the remembered pair, the change may have been taken meanwhile (its answer lost, the process
// ended before the remembered log-in was saved). Only a change of the account the road's log-in
// is for: of the records that stand, or of the phone it sends when none do.
std::optional<LogoutInfo> changeToTry(const Road& road) {
  if (road.triesChange) return std::nullopt;
  const auto change = LogoutInfo::pendingChangeFor(road.phone);
  if (!change || sends(road, *change) || !sends(road, LogoutInfo::logoutInfo())) return std::nullopt;
  return static_cast<const LogoutInfo&>(*change);
}

void answered(const RoadPtr& road, const ApiAnswer<base::Value>& answer) {
  if (road->steps.owner && road->steps.owner->expired()) return;
  if (answer.isFailed()) return road->end({Outcome::Kind::Failed, AccountTexts::kRequestFailedText});
  if (answer.isRefused()) {
    if (!answer.isBadReply()) {
      if (const auto change = changeToTry(*road)) {
        Road next = *road;
        next.phone = NSStringExtension::trim(change->phone);
        next.password = change->password;
        next.triesChange = true;
        return send(std::make_shared<const Road>(std::move(next)));
      }
      // The change that waited was not taken: its own pair is refused.
      if (const auto change = LogoutInfo::pendingChange(); change && sends(*road, *change))
        LogoutInfo::dropPendingChange(*change);
    }
    // Any reply ends a visit.
    if (road->signsIn()) base::UserDefaults::standard().removeObjectForKey(AccountKeys::kIsTourist);
    return road->end({Outcome::Kind::Refused, answer.text(), answer.isBadReply()});
  }
  // The session of the doctor whose records stood (the log-in screen came over it without its end)
  // ends before another account's records take their place, as an end he did not ask for: what he
  // typed stays his. Nobody is signed in while it cannot be finished.
  if (const int error = dropOthersChange(*road, answer.value()))
    return road->end({Outcome::Kind::Refused, lastLoginStaysText(error)});
  if (road->signsIn() && !road->pidBefore.empty() && road->pidBefore != base::stringMember(answer.value(), "pid")) {
    markUnaskedEnd();
    if (const int error = endSessionNow()) return road->end({Outcome::Kind::Refused, lastEndUnfinishedText(error)});
  }
  // What another doctor typed in a run that kept no record of his stays his, never this account's.
  if (road->signsIn())
    if (const int error = keepWhatOthersTyped(base::stringMember(answer.value(), "pid")))
      return road->end({Outcome::Kind::Refused, lastEndUnfinishedText(error)});
  if (const int error = saveRecords(answer.value(), *road))
    return road->end({Outcome::Kind::Refused, lastLoginStaysText(error)});
  // The pair that signed in is the remembered one: a change of his that waited is settled.
  LogoutInfo::dropPendingChange();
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

void send(const RoadPtr& road) {
  const std::optional<std::string> regId =
      road->signsIn() ? std::optional<std::string>(AccountSession::pushRegistrationID()) : std::nullopt;
  const bool sent = AccountApi::login(road->phone, road->password, regId,
                                      [road](const ApiAnswer<base::Value>& answer) { answered(road, answer); });
  if (!sent) {
    // A password that fits and still cannot be encrypted: the application's key is broken.
    base::logError() << "log-in: the password could not be encrypted";
    road->end({Outcome::Kind::Failed, AccountTexts::kRequestFailedText});
  }
}

}  // namespace

std::optional<std::string> AccountSession::logIn(const std::string& typedPhone, const std::string& password,
                                                 Origin origin, Steps steps) {
  // The account is its phone or name without the blanks a keyboard or a paste left around it;
  // the password is a secret, whose every character may be meant.
  const std::string phone = NSStringExtension::trim(typedPhone);
  if (NSStringZV::empty(phone)) return AccountTexts::kNoPhoneText;
  if (NSStringZV::empty(password)) return AccountTexts::kNoPasswordText;
  if (!AccountRules::fitsEncryption(password)) return AccountTexts::kPasswordTooLongText;
  // What the last session held goes before the next account is signed in: an end this run or
  // an earlier one could not finish is finished now, or nobody logs in.
  if (origin != Origin::SilentRelogin && endPending())
    if (const int error = endSessionNow()) return lastEndUnfinishedText(error);
  if (steps.sending) steps.sending();
  send(std::make_shared<const Road>(Road{phone, password, origin, std::move(steps), DoctorInfo::pidOfRecord()}));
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
  // What the remembered log-in keeps, read while the doctor is still signed in (his record holds
  // the phone when its file does not read).
  LogoutInfo remembered = LogoutInfo::logoutInfo();
  const std::string photo = PersonalInfo::personalInfo().photo;
  // From the touch on the doctor has left: a start after the process ended meanwhile (the
  // service's answer and the avatar may take seconds) finishes the log-out. A storage that takes
  // not even the mark of it takes nothing it would remove: the log-out is not begun, and he
  // hears why; one without room for it takes the removals, which need none, at once.
  if (SessionEndMark::place(SessionEndMark::Ending::LogOut) == SessionEndMark::Placed::Refused) {
    using namespace AccountTexts;
    ScreenMessage::showMessage(base::storage::wordsFor(base::storage::writeFaultOf(errno), kLogoutNotDoneFullText,
                                                       kLogoutNotDoneText, kLogoutNotDoneNowText));
    return false;
  }
  // From the touch on nothing answers into his session; the avatar is fetched after it.
  net::HttpClient::shared().endSession();
  auto running = std::make_shared<bool>(true);
  underWay = running;
  auto im = services::im::Client::shared();
  im->asyncLogoff(true, [ended = std::move(ended), running, remembered = std::move(remembered),
                         photo](std::optional<services::im::Error> error) mutable {
    if (error) services::im::Client::shared()->asyncLogoff(false, {});
    auto finish = [ended = std::move(ended), running, remembered = std::move(remembered)](base::Bytes avatar) mutable {
      remembered.iconData = std::move(avatar);
      remembered.saveLogoutInfo(remembered);
      const auto unfinished = finishEnd();
      *running = false;
      if (ended) ended();
      AppDelegate::showLogin();
      if (unfinished) ScreenMessage::showMessage(*unfinished);
    };
    if (auto cached = photo.empty() ? std::nullopt : net::ImageLoader::shared()->cachedPicture(photo))
      return finish(base::Bytes(cached->bytes.begin(), cached->bytes.end()));
    RemoteBytes::fetch(photo, std::move(finish), kLogoutAvatarTimeout);
  });
  return true;
}

void AccountSession::confirmLogOut(std::function<void()> go) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  const bool drafts = !pid.empty() && CircleScreens::hasDrafts(pid);
  const bool sends = !pid.empty() && KeptSends::holdsFor(pid);
  if (!drafts && !sends) {
    if (go) go();
    return;
  }
  using namespace AccountTexts;
  const char* text = drafts && sends ? kLogoutDiscardsDraftAndSendsText
                     : drafts        ? kLogoutDiscardsDraftText
                                     : kLogoutDiscardsSendsText;
  auto alert = ui::AlertView::create(kLogoutDiscardsDraftTitle, text, {}, kLogoutDiscardsDraftCancel,
                                     {kLogoutDiscardsDraftConfirm});
  alert->setClickedButtonBlock([go = std::move(go), cancel = alert->cancelButtonIndex()](int index) {
    if (index != cancel && go) go();
  });
  alert->show();
}

void AccountSession::endSignedInElsewhere(std::weak_ptr<void> owner, std::function<void()> ended) {
  services::im::Client::shared()->asyncLogoff(
      false, [owner = std::move(owner), ended = std::move(ended)](std::optional<services::im::Error>) {
        if (owner.expired()) return;
        // Read while the doctor is still signed in; fetched once his session has ended, so that
        // its end does not drop the fetch.
        const std::string photo = PersonalInfo::personalInfo().photo;
        const std::string phone = LogoutInfo::logoutInfo().phone;
        const auto unfinished = endSession();
        rememberAvatar(photo, phone);
        if (ended) ended();
        if (unfinished) ScreenMessage::showMessage(*unfinished);
      });
}

std::optional<std::string> AccountSession::endSession(bool recordsUnreadable) {
  if (recordsUnreadable) endedUnreadableFlag() = true;
  markUnaskedEnd();
  return finishEnd();
}

bool AccountSession::takeEndedUnreadable() { return std::exchange(endedUnreadableFlag(), false); }

void AccountSession::tellPasswordNotKept(std::weak_ptr<void> owner) {
  auto& secrets = base::SecureStore::shared();
  base::NotificationCenter::defaultCenter().addObserver(
      std::move(owner), base::SecureStore::kDidDropSecretsNotification,
      [](const base::Notification& note) {
        const base::Value& keys = base::member(note.userInfo, "keys");
        const base::Value remembered = base::Value(std::string(AccountKeys::kRememberedPassword));
        if (!keys.is_array() || std::find(keys.begin(), keys.end(), remembered) == keys.end()) return;
        base::logError() << "log-in: the remembered password was not kept";
        const base::Value& error = base::member(note.userInfo, "error");
        const int why = error.is_number_integer() ? error.get<int>() : EIO;
        // Told once the step that dropped it is over: a start's own steps come before its window.
        base::dispatch::async(base::dispatch::mainQueue(), [why] { LoginNotKept::tell(why); });
      },
      &secrets);
}

std::optional<std::string> AccountSession::resumeAtLaunch() {
  std::optional<std::string> unfinished;
  if (endPending()) {
    unfinished = finishEnd();
  } else if (DoctorInfo::recordUnreadable()) {
    // A session whose record does not read cannot go on: it ends whole, as a log-out ends it,
    // and what was set aside of its records goes with it.
    unfinished = endSession(true);
  } else if (!DoctorInfo::doctorInfo().pid.empty() && LogoutInfo::logoutInfo().passwordLost) {
    // Nor can one whose secrets do not read (a secure store cut short, its key lost): the
    // password that renews it is gone, and the log-in screen asks for it.
    unfinished = endSession(true);
  }
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  // What another doctor typed in a run that kept no record of his is kept for him before anybody
  // (a visitor, the next account) is shown the screens; an end left unfinished keeps it first.
  if (!endPending()) keepWhatOthersTyped(doctor.pid);
  // Without the doctor's records the log-in screen comes first; an IM session restored
  // from the last run would refuse its IM log-in, so the stored one is dropped unused.
  if (doctor.pid.empty()) {
    services::im::Client::shared()->signOutLocally();
    return unfinished;
  }
  // What was kept for him and did not all come back by his log-in (a process that ended meanwhile),
  // or an end that began to keep it and ended first, unmarked: his own posts stand over it.
  if (auto staysKept = giveBackTyped(false); staysKept && !unfinished) unfinished = std::move(staysKept);
  resumeChat(doctor);
  return unfinished;
}
