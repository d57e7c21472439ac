#pragma once
// Registration ("注册"): phone, SMS code and password make a new account of the identity
// chosen before; the new account is then logged in like the log-in screen does, its IM
// account signed in, and the profile screen becomes the window's root so the newcomer
// fills in the profile before reaching the tab shell.

#include <memory>
#include <string>

#include "Account/AccountSession.h"
#include "Tool/BasicViewController.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

class SmsCodeSender;

class RegisterViewController : public BasicViewController {
 public:
  // `type` is the identity code sent as `iden`: "2" doctor, "1" student.
  explicit RegisterViewController(std::string type) : idenType_(std::move(type)) {}

  void viewDidLoad() override;

  void getCodeAction();
  void registerAction();
  void onclickServiceTermsButton();
  // Title "提示", the text, "确定"; no alert for an empty text.
  void showMessage(const std::string& text);

  const std::string& idenType() const { return idenType_; }
  std::shared_ptr<ui::TextField> tfPhoneNum() const { return tfPhoneNum_.lock(); }
  std::shared_ptr<ui::TextField> code() const { return code_.lock(); }
  std::shared_ptr<ui::TextField> tfPwd() const { return tfPwd_.lock(); }
  std::shared_ptr<ui::Button> getCodeButton() const { return getCodeButton_.lock(); }
  std::shared_ptr<ui::Button> registerButton() const { return registerButton_.lock(); }
  const std::shared_ptr<SmsCodeSender>& codeSender() const { return codeSender_; }

 private:
  void loadView() override;
  void login(const std::string& phone, const std::string& password);
  void loggedIn(const AccountSession::Outcome& outcome);
  void finish();

  std::string idenType_;
  std::weak_ptr<ui::TextField> tfPhoneNum_;
  std::weak_ptr<ui::TextField> code_;
  std::weak_ptr<ui::TextField> tfPwd_;
  std::weak_ptr<ui::Button> getCodeButton_;
  std::weak_ptr<ui::Button> registerButton_;
  std::shared_ptr<SmsCodeSender> codeSender_;
};
