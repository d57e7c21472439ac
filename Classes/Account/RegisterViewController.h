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
class TextField;
}  // namespace ui

class SmsCodeSender;

class RegisterViewController : public BasicViewController {
 public:
  // `type` is the identity code sent as `iden`: "2" doctor, "1" student.
  explicit RegisterViewController(std::string type) : idenType_(std::move(type)) {}

  void viewDidLoad() override;

  // Title "提示", the text, "确定"; no alert for an empty text.
  void showMessage(const std::string& text);

 private:
  void loadView() override;
  void getCodeAction();
  void registerAction();
  void onclickServiceTermsButton();
  void login(const std::string& phone, const std::string& password);
  void loggedIn(const AccountSession::Outcome& outcome);
  void finish();

  std::string idenType_;
  std::weak_ptr<ui::TextField> tfPhoneNum_;
  std::weak_ptr<ui::TextField> code_;
  std::weak_ptr<ui::TextField> tfPwd_;
  std::shared_ptr<SmsCodeSender> codeSender_;
};
