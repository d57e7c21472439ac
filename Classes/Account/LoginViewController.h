#pragma once
// The log-in screen: a doctor signs in with phone (or user name) and password, or goes on
// to password recovery, registration or the application as a visitor. A log-in stores the
// doctor's records, signs in to the IM service and puts a new tab shell at the window's root.

#include <memory>
#include <string>

#include "Account/LoginForm.h"
#include "Tool/BasicViewController.h"

namespace base {
struct Notification;
}
namespace ui {
class ImageView;
class TextField;
struct Touch;
}  // namespace ui

class LoginViewController : public BasicViewController {
 public:
  ~LoginViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void loginAction();
  void findPwdAction();
  void gotoRegisterView();
  void gotoExperienceView();
  void keyboardWillShow(const base::Notification& notification);
  void keyboardWillHide(const base::Notification& notification);
  // A touch on the background ends editing.
  void touchesBegan(const ui::Touch& touch);
  // Title "提示", the text, "确定".
  void showMessage(const std::string& text);

 private:
  void loadView() override;
  void enterTabShell();

  std::weak_ptr<ui::TextField> tfPhoneNum_;
  std::weak_ptr<ui::TextField> tfPwd_;
  std::weak_ptr<ui::ImageView> avatarImageView_;
};
