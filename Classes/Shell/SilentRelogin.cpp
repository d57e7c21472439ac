#include "Shell/SilentRelogin.h"

#include <utility>

#include "Account/AccountScreens.h"
#include "Account/AccountSession.h"
#include "Shell/AppDelegate.h"
#include "Tool/NSStringZV.h"
#include "Tool/ScreenMessage.h"
#include "base/Dispatch.h"

namespace {

// The shell's message alert: nothing for a missing text.
void showMessage(const std::string& text) {
  if (text.empty()) return;
  ScreenMessage::showMessage(text);
}

}  // namespace

std::shared_ptr<SilentRelogin> SilentRelogin::create() { return std::shared_ptr<SilentRelogin>(new SilentRelogin()); }

void SilentRelogin::updateData() {
  LogoutInfo remembered = LogoutInfo::logoutInfo();
  // A remembered log-in left without its pair by a change the process ended in the middle of
  // (cut between the service's answer and the save) has the change that waits to log in with, when
  // it is the change of the account whose records stand: one of another account never signs the
  // phone in as that one, and a log-in that lost its password asks for it.
  if (NSStringZV::empty(remembered.phone) || NSStringZV::empty(remembered.password))
    if (auto change = LogoutInfo::pendingChangeFor(remembered.phone)) remembered = std::move(*change);
  phoneNum_ = remembered.phone;
  password_ = remembered.password;
  if (!NSStringZV::empty(phoneNum_) && !NSStringZV::empty(password_)) return autoLogin();
  // Nothing to log in with (the remembered log-in or its key was lost, or never kept): the
  // session cannot go on and ends whole, as a log-out ends it; the log-in screen comes once the
  // shell's set-up is done, with no alert about fields the doctor never typed; the screen itself
  // tells that the remembered log-in could not be read.
  const auto unfinished = AccountSession::endSession(true);
  std::weak_ptr<SilentRelogin> weak = weak_from_this();
  base::dispatch::async(base::dispatch::mainQueue(), [weak, unfinished] {
    if (weak.expired()) return;
    AppDelegate::showLogin();
    if (unfinished) showMessage(*unfinished);
  });
}

void SilentRelogin::autoLogin() {
  if (running_) return;
  std::weak_ptr<SilentRelogin> weak = weak_from_this();
  AccountSession::Steps steps;
  steps.owner = std::weak_ptr<void>(weak);
  steps.done = [weak](const AccountSession::Outcome& outcome) {
    auto self = weak.lock();
    if (!self) return;
    self->running_ = false;
    using Kind = AccountSession::Outcome::Kind;
    // A reply that cannot be used is no refusal: the session goes on with the records it has.
    if (outcome.kind == Kind::Failed || outcome.badReply) {
      ScreenMessage::showNetworkFailure();
    } else if (outcome.kind == Kind::Refused) {
      // The server ended the session: what it held goes before the log-in screen shows.
      const auto unfinished = AccountSession::endSession();
      AppDelegate::showLogin();
      showMessage(outcome.text);
      if (unfinished) showMessage(*unfinished);
    }
  };
  running_ = true;
  const auto refusal =
      AccountSession::logIn(phoneNum_, password_, AccountSession::Origin::SilentRelogin, std::move(steps));
  if (!refusal) return;
  running_ = false;
  // The shell starts the re-login from its own set-up, while the window is still making it
  // the root: the log-in screen takes over once that is done, not in the middle of it.
  base::dispatch::async(base::dispatch::mainQueue(), [weak, text = *refusal] {
    if (weak.expired()) return;
    AppDelegate::showLogin();
    showMessage(text);
  });
}
