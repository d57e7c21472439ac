#include "Shell/SilentRelogin.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "Account/AccountApi.h"
#include "Account/DoctorInfo.h"
#include "Account/LoginRequest.h"
#include "Account/LoginViewController.h"
#include "Account/LogoutInfo.h"
#include "Account/PhotoZBar.h"
#include "Shell/AppDelegate.h"
#include "Shell/ZVNavigationController.h"
#include "Tool/NSStringZV.h"
#include "Tool/ScreenMessage.h"
#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/Value.h"
#include "net/HttpClient.h"
#include "ui/Window.h"

namespace {

// Seconds without a byte of the avatar before its fetch gives up.
constexpr double kAvatarTimeout = 60;

void showLoginScreen() {
  auto delegate = AppDelegate::shared();
  auto window = delegate ? delegate->window() : nullptr;
  if (!window) {
    base::logError() << "silent re-login: the application has no window for the log-in screen";
    return;
  }
  window->setRootViewController(ZVNavigationController::create(std::make_shared<LoginViewController>()));
}

// The shell's message alert: nothing for a missing text.
void showMessage(const std::string& text) {
  if (text.empty()) return;
  ScreenMessage::showMessage(text);
}

// Only the newest fetch may write: an older one that answers late would put back a
// replaced avatar.
std::uint64_t& latestAvatarFetch() {
  static std::uint64_t latest = 0;
  return latest;
}

// The bytes go into the store of the doctor the reply stored; by the time they arrive
// that doctor may have logged out or another may have logged in, whose store they must
// not touch.
void storeAvatar(const std::string& pid, std::uint64_t fetch, base::Bytes bytes) {
  if (fetch != latestAvatarFetch() || DoctorInfo::doctorInfo().pid != pid) return;
  PhotoZBar zbar = PhotoZBar::photoZbar();
  zbar.iconData = std::move(bytes);
  if (!zbar.savePhotoZbar(zbar)) base::logError() << "silent re-login: the avatar was not stored";
}

// The phone read these bytes synchronously on the main thread, freezing every screen for
// up to the time-out; here the HTTP client's worker reads them and the main queue stores them.
void fetchAvatar(const std::string& photo, const std::string& pid) {
  const std::uint64_t fetch = ++latestAvatarFetch();
  if (photo.empty()) {
    storeAvatar(pid, fetch, {});
    return;
  }
  net::Request request;
  request.url = photo;
  request.timeout = kAvatarTimeout;
  net::HttpClient::Callbacks callbacks;
  callbacks.completion = [pid, fetch](const net::Response& response, const std::optional<net::Error>& error) {
    base::Bytes bytes;
    if (!error && response.isSuccessStatus()) bytes.assign(response.body.begin(), response.body.end());
    storeAvatar(pid, fetch, std::move(bytes));
  };
  net::HttpClient::shared().start(std::move(request), std::move(callbacks));
}

}  // namespace

std::shared_ptr<SilentRelogin> SilentRelogin::create() { return std::shared_ptr<SilentRelogin>(new SilentRelogin()); }

void SilentRelogin::updateData() {
  const LogoutInfo remembered = LogoutInfo::logoutInfo();
  phoneNum_ = remembered.phone;
  password_ = remembered.password;
  autoLogin();
}

void SilentRelogin::autoLogin() {
  const char* missing = NSStringZV::empty(phoneNum_)   ? kNoPhoneText
                        : NSStringZV::empty(password_) ? kNoPasswordText
                                                       : nullptr;
  std::weak_ptr<SilentRelogin> weak = weak_from_this();
  if (missing) {
    // The shell starts the re-login from its own set-up, while the window is still making
    // it the root: the log-in screen takes over once that is done, not in the middle of it.
    base::dispatch::async(base::dispatch::mainQueue(), [weak, missing] {
      if (weak.expired()) return;
      showLoginScreen();
      showMessage(missing);
    });
    return;
  }

  const bool sent = AccountApi::login(phoneNum_, password_, std::nullopt, [weak](const ApiAnswer<base::Value>& answer) {
    // Once the shell is gone its session has ended (log-out, another log-in): storing
    // this reply would sign the doctor in again behind the user's back.
    auto self = weak.lock();
    if (!self) return;
    // A reply that cannot be used is no refusal: the session goes on with the records it has.
    if (answer.isFailed() || answer.isBadReply()) {
      ScreenMessage::showNetworkFailure();
      return;
    }
    if (answer.isRefused()) {
      showLoginScreen();
      showMessage(answer.text());
      return;
    }
    LoginRequest::saveRecords(answer.value(), self->phoneNum_, self->password_);
    const DoctorInfo stored = DoctorInfo::doctorInfo();
    fetchAvatar(stored.photo, stored.pid);
  });
  if (!sent) base::logError() << "silent re-login: the remembered password cannot be encrypted";
}
