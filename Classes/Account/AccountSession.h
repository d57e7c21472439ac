#pragma once
// The one road of a log-in, whoever takes it: the log-in screen, the visitors' log-in over a
// screen, the registration and the silent re-login. In this order it sends the log-in
// request, stores the reply in the doctor's records, opens the session in the user defaults,
// sets the doctor's group up on the server beside the IM log-in, signs in to the IM service,
// switches on its automatic log-in, sends the push options and tags the device with the
// doctor. Each caller keeps its own differences (see Origin) and only shows the outcome; the
// sequence knows no screen.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"

class AccountSession {
 public:
  // Who logs in.
  enum class Origin {
    // Sends the push registration identifier; after the tag, "loginState" is set once more.
    LoginScreen,
    // As the log-in screen, and stores the avatar's bytes before the session opens; sets only
    // the push display name; a failed IM log-in removes the doctor again.
    ModalLogin,
    // As the log-in screen, without setting "loginState" once more.
    Registration,
    // Sends no push identifier and refreshes the records and the avatar only: the session
    // flags, the IM account and the push service are left as they are.
    SilentRelogin,
  };

  struct Outcome {
    enum class Kind {
      SignedIn,
      // The server refused (its `msg`), or its reply could not be used (`badReply`).
      Refused,
      // The request reached no server or brought no reply back.
      Failed,
      // The server accepted, the IM service did not: "登陆失败,请重新登陆".
      ImFailed,
    };
    Kind kind = Kind::SignedIn;
    std::string text;
    bool badReply = false;
  };

  // What the caller does along the road. Every block is optional.
  struct Steps {
    // Just before the request leaves: the keyboard resigned, the overlay shown.
    std::function<void()> sending;
    // The IM service answered, first of all (the overlay goes).
    std::function<void()> imAnswered;
    std::function<void(const Outcome& outcome)> done;
    // When set, a reply that arrives after the owner is gone changes nothing: its session
    // has ended meanwhile, and storing the reply would sign the doctor in again unasked.
    std::optional<std::weak_ptr<void>> owner;
  };

  // Starts the log-in; nothing when it is on its way. Otherwise the text to show, and
  // nothing was sent or stored: a blank phone or password, or a password too long for one
  // encryption block. The phone (or user name) goes, and is remembered, without the blank
  // characters around it; the password as typed. Refused with the remembered pair while a change
  // of the same account waits (LogoutInfo::pendingChangeFor), it sends the change's pair once
  // before it tells the refusal; whichever pair signs in is the remembered one, and no change waits
  // then. Before another account's records are written, a change of any other account that waits
  // goes, and the remembered password of another phone with it: while either stays (the storage
  // did not remove it), nobody is signed in, and the words say so.
  // A log-in of another account than the one whose records stood (the log-in screen came over
  // his session without its end) ends that session first, as endSession ends it, or signs nobody
  // in; the doctor signed in gets back what was kept for him once his record is kept (a record
  // held for the run alone leaves it kept for him), and hears when the bound of what is kept for
  // doctors removed his (KeptForDoctor::takeRemoved).
  static std::optional<std::string> logIn(const std::string& typedPhone, const std::string& password, Origin origin,
                                          Steps steps);

  // The push service's registration identifier stored at start-up; "" when none or null.
  static std::string pushRegistrationID();

  // Seconds the log-out waits for the avatar's bytes when the picture cache lacks them.
  static constexpr double kLogoutAvatarTimeout = 3;

  // The log-out, for every screen that offers it (confirmLogOut first): the IM session ends and the device leaves
  // its push notices (when the IM service reports an error, a second log-off without the
  // unbinding is sent, unawaited); then, whatever it answered, the remembered log-in gets
  // the avatar's bytes (from the picture cache, else fetched within
  // kLogoutAvatarTimeout; none when that fails), the session's records and data go as
  // endSession drops them, what he typed with them (his sends kept unsent among it), and what was kept for him too, `ended` runs and the log-in screen becomes the window's root, telling
  // in words when the storage kept some of it (the next start, or log-in, finishes it). From the
  // touch on, no answer to a request made under his session is taken. False,
  // and nothing done, while a log-out is on its way, and when the storage takes not even the
  // mark of a log-out begun: the doctor stays, told why.
  static bool logOut(std::function<void()> ended);

  // Before a log-out the doctor asked for: when it would discard an unsent post of his (his
  // session's, or one kept for him) or a send of his kept unsent (KeptSends), an alert naming what
  // it would discard says so first ("退出登录" or "取消"), and `go` runs only once he confirms; else
  // at once.
  static void confirmLogOut(std::function<void()> go);

  // The same account signed in on another device: the IM session ends; then, unless the
  // owner is gone by then, the session ends as endSession ends it, the remembered log-in
  // getting the avatar's bytes once they arrive, and `ended` runs.
  static void endSignedInElsewhere(std::weak_ptr<void> owner, std::function<void()> ended);

  // The session ends without the doctor's asking (by the server, by another device, by records
  // that do not read; logOut is the end he asks for): the IM service is signed out and forgets
  // the account, and what the session held goes: the doctor's, personal and clinic records with
  // the secrets they keep and what was set aside of them, and the account's data kept under no
  // doctor's name (stored replies and pages, pictures and lists kept for offline use, the chat's
  // voice recordings). What he typed (the circle's unsent posts, the literature's search history;
  // his sends kept unsent stay in his own folder) is kept for him alone (KeptForDoctor), and is his
  // again when he signs in; a log-out drops it; what holds nothing (an empty history) is not kept;
  // what was kept for more accounts than KeptForDoctor::kAccountsKept goes, his sends with the rest,
  // the accounts last written longest ago first.
  // Nothing is kept for a doctor whose record does not read: nobody knows whose it is. First of all, the answers to the requests made under it are
  // dropped wherever they are (nothing of them is written, cached or shown) and every memory
  // cache lets go of what it fetched or showed. The remembered log-in stays for the log-in
  // screen. Nothing of it needs room. Marked before its first step, it is finished by the next
  // start (or log-in) should the process end first, or the storage keep some of it: then the
  // words that tell so, which the caller shows; nothing when it is whole. A storage that takes
  // not even the mark does not stop it: the session stays ended for the rest of the run,
  // whatever of it stays on the storage. `recordsUnreadable`: it ends because the session's
  // records do not read, which the log-in screen says (takeEndedUnreadable).
  static std::optional<std::string> endSession(bool recordsUnreadable = false);
  // Whether this run ended a session because its records did not read; once.
  static bool takeEndedUnreadable();
  // From now on, while `owner` lives: a remembered password the phone could not keep (a removal
  // from the secure store on a full phone took its file whole, and it could not be written again)
  // holds for this run, and is told when that happens, as a write of the log-in that failed.
  static void tellPasswordNotKept(std::weak_ptr<void> owner);

  // At launch, before the IM service hears of it: finishes a session's end an earlier run
  // began; ends whole a session whose record or secrets do not read; with nobody signed in, drops the IM session of the last run unused; with a doctor
  // signed in, gives back what was kept for him and not yet back, and logs the chat in from his
  // record where the IM service does not remember his account whole (asking him in words to log
  // in again when that fails). The words to tell when
  // an end could not be finished; nobody is signed in meanwhile.
  static std::optional<std::string> resumeAtLaunch();
};
