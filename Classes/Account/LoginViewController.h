#pragma once
// The log-in screen: a doctor signs in with phone (or user name) and password, or goes on
// to password recovery, registration or the application as a visitor. A log-in stores the
// doctor's records, signs in to the IM service and puts a new tab shell at the window's root.

#include <memory>
#include <set>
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
  static constexpr const char* kLoginTitle = LoginForm::kLoginTitle;
  static constexpr const char* kFindPwdTitle = LoginForm::kFindPwdTitle;
  static constexpr const char* kRegisterTitle = LoginForm::kRegisterTitle;
  static constexpr const char* kExperienceTitle = LoginForm::kExperienceTitle;
  static constexpr const char* kNoPhoneText = "请输入手机号/用户名";
  static constexpr const char* kNoPasswordText = "请输入密码";
  // A password whose UTF-8 form does not fit in one block of the RSA key cannot be sent.
  static constexpr const char* kPasswordTooLongText = "密码过长";
  static constexpr const char* kRequestFailedText = "网络连接失败";
  // The IM log-in failed, or the server's acceptance carried no doctor.
  static constexpr const char* kLoginFailedText = "登陆失败,请重新登陆";
  // User default: YES while the application runs for a visitor.
  static constexpr const char* kIsTourist = "isTourist";
  // User default prefix, followed by the doctor's pid: the doctor's group was set up on the server.
  static constexpr const char* kInitDoctorGroupPrefix = "isInitDoctorGroup";
  // Only a screen this tall moves its view out of the keyboard's way.
  static constexpr double kSmallScreenHeight = 480;

  ~LoginViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void loginAction();
  // After the server accepted the log-in: the doctor's group and the IM log-in, side by side.
  void loginIMSDK();
  void initDoctorGroup();
  void findPwdAction();
  void gotoRegisterView();
  void gotoExperienceView();
  void keyboardWillShow(const base::Notification& notification);
  void keyboardWillHide(const base::Notification& notification);
  // A touch on the background ends editing.
  void touchesBegan(const ui::Touch& touch);
  // Title "提示", the text, "确定".
  void showMessage(const std::string& text);
  static void tagsAliasCallback(int code, const std::set<std::string>& tags, const std::string& alias);

  std::shared_ptr<ui::TextField> tfPhoneNum() const { return tfPhoneNum_.lock(); }
  std::shared_ptr<ui::TextField> tfPwd() const { return tfPwd_.lock(); }
  std::shared_ptr<ui::ImageView> avatarImageView() const { return avatarImageView_.lock(); }

 private:
  void loadView() override;
  void loginSucceeded(const base::Value& data, const std::string& phone, const std::string& password);
  void enterTabShell();

  std::weak_ptr<ui::TextField> tfPhoneNum_;
  std::weak_ptr<ui::TextField> tfPwd_;
  std::weak_ptr<ui::ImageView> avatarImageView_;
};
