#pragma once
// Password recovery ("找回密码"): a doctor who cannot log in sets a new password with the
// phone number and a code sent by SMS; the screen that opened it gets the phone back, and
// the remembered log-in keeps the new password.

#include <functional>
#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

class SmsCodeSender;

class FindPwdController : public BasicViewController {
 public:
  using ResumeBlock = std::function<void(const std::string& phone)>;

  void viewDidLoad() override;

  const ResumeBlock& resumeBlock() const { return resumeBlock_; }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

  void getCodeAction();
  void findPwdAction();
  // Title "提示", the text (empty when there is none), "确定".
  void showMessage(const std::string& text);

  std::shared_ptr<ui::TextField> tfPhoneNum() const { return tfPhoneNum_.lock(); }
  std::shared_ptr<ui::TextField> code() const { return code_.lock(); }
  std::shared_ptr<ui::TextField> tfNewPwd() const { return tfNewPwd_.lock(); }
  std::shared_ptr<ui::Button> getCodeButton() const { return getCodeButton_.lock(); }
  std::shared_ptr<ui::Label> bottomLabel() const { return bottomLabel_.lock(); }
  const std::shared_ptr<SmsCodeSender>& codeSender() const { return codeSender_; }

 private:
  void loadView() override;
  // The new password into the secure store and the remembered log-in.
  static void rememberPassword(const std::string& password);
  void resetSucceeded(const std::string& phone);

  ResumeBlock resumeBlock_;
  std::weak_ptr<ui::TextField> tfPhoneNum_;
  std::weak_ptr<ui::TextField> code_;
  std::weak_ptr<ui::TextField> tfNewPwd_;
  std::weak_ptr<ui::Button> getCodeButton_;
  std::weak_ptr<ui::Label> bottomLabel_;
  std::shared_ptr<SmsCodeSender> codeSender_;
};
