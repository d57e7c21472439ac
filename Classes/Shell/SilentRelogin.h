#pragma once
// The silent re-login of the tab shell: logs the remembered account in again, with nothing
// shown while it runs, to refresh the stored records, and falls back to the log-in screen
// when nothing is remembered or the server refuses. The shell keeps one for as long as it
// lives; a reply that arrives after it is gone is dropped.

#include <memory>
#include <string>
#include <utility>

class SilentRelogin : public std::enable_shared_from_this<SilentRelogin> {
 public:
  static std::shared_ptr<SilentRelogin> create();

  // The log-in the re-login sends; empty until updateData or the setters fill them.
  const std::string& phoneNum() const { return phoneNum_; }
  void setPhoneNum(std::string phone) { phoneNum_ = std::move(phone); }
  const std::string& password() const { return password_; }
  void setPassword(std::string password) { password_ = std::move(password); }

  // Takes the remembered phone and password (when either is blank, a change that waits for the
  // account whose records stand), then autoLogin; with either blank still (lost with its record or its key, or never
  // kept), the log-in screen becomes the root, and says why.
  void updateData();
  // The re-login with phoneNum and password as they stand (AccountSession, Origin
  // SilentRelogin). Without either, with a password too long to send (on the main queue's
  // next turn), or when the server refuses, the log-in screen becomes the window's root and
  // an alert says why; a refusal (of the remembered pair and of a change that waits, as
  // AccountSession::logIn tries it) ends the session first (AccountSession::endSession). A
  // failed request or a reply that cannot be used shows the network alert unless an alert
  // stands; success stores the reply in the doctor's records and leaves the screens as they
  // are. One runs at a time: a call while one is under way does nothing.
  void autoLogin();

 private:
  SilentRelogin() = default;

  bool running_ = false;

  std::string phoneNum_;
  std::string password_;
};
