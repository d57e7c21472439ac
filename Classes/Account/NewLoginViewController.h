#pragma once
// The log-in that a screen presents over itself when a visitor touches something that needs
// an account. It signs the doctor in as the log-in screen does, stores the avatar as well,
// then closes itself and leaves the visitor where he or she was, now signed in.

#include <memory>
#include <string>

#include "Account/LoginViewController.h"
#include "Tool/BasicViewController.h"

namespace base {
struct Notification;
}
namespace ui {
class ImageView;
class TextField;
struct Touch;
}  // namespace ui

class NewLoginViewController : public BasicViewController {
 public:
  ~NewLoginViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void onclickCloseButton();
  void loginAction();
  void findPwdAction();
  void gotoRegisterView();
  void gotoExperienceView();
  // The signed-in doctor's profile into PersonalInfo.
  void loadInfo();
  void keyboardWillShow(const base::Notification& notification);
  void keyboardWillHide(const base::Notification& notification);
  // A touch on the background ends editing.
  void touchesBegan(const ui::Touch& touch);
  // Title "提示", the text, "确定".
  void showMessage(const std::string& text);

 private:
  void loadView() override;

  std::weak_ptr<ui::TextField> tfPhoneNum_;
  std::weak_ptr<ui::TextField> tfPwd_;
  std::weak_ptr<ui::ImageView> avatarImageView_;
};
