#pragma once
// Password recovery ("找回密码"): a doctor who cannot log in sets a new password with the
// phone number and a code sent by SMS; the screen that opened it gets the phone back, and
// the remembered log-in holds that phone with the new password.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Account/LogoutInfo.h"
#include "Tool/BasicViewController.h"

namespace ui {
class TextField;
}  // namespace ui

class SmsCodeSender;

class FindPwdController : public BasicViewController {
 public:
  using ResumeBlock = std::function<void(const std::string& phone)>;

  void viewDidLoad() override;

  // Hears the phone of an accepted reset, to put it into the log-in's phone field.
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  // Title "提示", the text (empty when there is none), "确定".
  void showMessage(const std::string& text);

 private:
  void loadView() override;
  void getCodeAction();
  void findPwdAction();
  // What the remembered log-in holds once the service takes `password` for `phone`; nothing
  // when it is to stay as it is.
  static std::optional<LogoutInfo> rememberedAfter(const std::string& phone, const std::string& password);
  // The new password into the secure store, as the session's password.
  static void rememberPassword(const std::string& password);
  void resetSucceeded(const std::string& phone);

  ResumeBlock resumeBlock_;
  std::weak_ptr<ui::TextField> tfPhoneNum_;
  std::weak_ptr<ui::TextField> code_;
  std::weak_ptr<ui::TextField> tfNewPwd_;
  std::shared_ptr<SmsCodeSender> codeSender_;
};
