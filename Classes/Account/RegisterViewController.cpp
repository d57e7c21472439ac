#include "Account/RegisterViewController.h"

#include "Account/AccountFormView.h"
#include "Account/AccountRules.h"
#include "Account/LoginRequest.h"
#include "Account/ServiceTermsViewController.h"
#include "Account/SmallScreenKeyboard.h"
#include "Account/SmsCodeSender.h"
#include "Mine/ProfileViewController.h"
#include "Shell/AppDelegate.h"
#include "Shell/ZVNavigationController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/RSAEncryptor.h"
#include "Tool/ScreenMessage.h"
#include "base/Log.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {
constexpr const char* kPath = "club/doctorApp.interface.php";
constexpr const char* kIsTourist = "isTourist";
}  // namespace

void RegisterViewController::loadView() { setView(AccountFormView::create()); }

void RegisterViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
  auto form = view()->selfAs<AccountFormView>();
  auto self = selfAs<RegisterViewController>();

  const AccountFormView::CodeRows rows = form->addCodeRows();
  tfPhoneNum_ = rows.phone;
  code_ = rows.code;
  rows.codeButton->addTarget(self, &RegisterViewController::getCodeAction, ui::Control::TouchUpInside);
  getCodeButton_ = rows.codeButton;
  tfPwd_ = form->addField("请输入6~16位字母、数字密码", true);
  auto registerButton = form->addButton(kRegisterTitle);
  registerButton->setAccessibilityLabel(kRegisterLabel);
  registerButton->addTarget(self, &RegisterViewController::registerAction, ui::Control::TouchUpInside);
  registerButton_ = registerButton;
  form->addLink(kServiceTermsTitle)
      ->addTarget(self, &RegisterViewController::onclickServiceTermsButton, ui::Control::TouchUpInside);

  codeSender_ = SmsCodeSender::create(rows.codeButton,
                                      {"regis", kNoPhoneForCodeText, &SmsCodeSender::resendTitle, true},
                                      SmsCodeSender::messagesTo(self));
  SmallScreenKeyboard::observe(self);
}

void RegisterViewController::getCodeAction() { codeSender_->getCodeAction(tfPhoneNum()->text()); }

void RegisterViewController::registerAction() {
  services::Analytics::shared()->event("register1");
  view()->endEditing(true);
  const std::string phone = tfPhoneNum()->text();
  const std::string password = tfPwd()->text();
  const std::string smsCode = code()->text();
  const char* refusal = nullptr;
  if (AccountRules::isEmpty(phone)) {
    refusal = kNoPhoneText;
  } else if (!AccountRules::isValidPhone(phone)) {
    refusal = AccountRules::kWrongPhoneText;
  } else if (AccountRules::isEmpty(password)) {
    refusal = kNoPasswordText;
  } else if (!AccountRules::isValidPassword(password)) {
    refusal = AccountRules::kWrongPasswordText;
  } else if (AccountRules::isEmpty(smsCode)) {
    refusal = AccountRules::kNoCodeText;
  }
  auto encrypted = refusal ? std::nullopt : RSAEncryptor::encryptString(password);
  if (!refusal && !encrypted) refusal = AccountRules::kWrongPasswordText;
  if (refusal) {
    showMessage(refusal);
    return;
  }

  addLoading();
  base::Value parameters = base::Value::object();
  parameters["command"] = "register";
  parameters["phone"] = phone;
  parameters["password"] = *encrypted;
  parameters["code"] = smsCode;
  parameters["iden"] = idenType_;
  parameters["sign"] = ApiSign::phone(phone);
  std::weak_ptr<RegisterViewController> weak = weakSelf<RegisterViewController>();
  ApiSessionManager::manager()->POST(
      kPath, parameters,
      [weak, phone, password](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (auto failure = AccountRules::failureText(reply)) {
          self->removeLoading();
          self->showMessage(*failure);
        } else {
          self->login(phone, password);
        }
      },
      [weak](const std::shared_ptr<net::HttpTask>&, const net::Error&) {
        auto self = weak.lock();
        if (!self) return;
        self->removeLoading();
        ScreenMessage::showNetworkFailure();
      });
}

void RegisterViewController::login(const std::string& phone, const std::string& password) {
  // The account exists now: its log-in goes on to the profile even when the screen was left.
  auto self = selfAs<RegisterViewController>();
  const bool sent = LoginRequest::send(
      phone, password, LoginRequest::pushRegistrationID(),
      [self, phone, password](const base::Value& reply) {
        if (auto failure = AccountRules::failureText(reply)) {
          self->removeLoading();
          self->showMessage(*failure);
        } else if (const base::Value& data = base::member(reply, "data"); !data.is_object()) {
          base::logError() << "registration: the accepted log-in carries no doctor";
          self->removeLoading();
          self->showMessage(kImLoginFailedText);
        } else {
          LoginRequest::saveRecords(data, phone, password);
          LoginRequest::saveSession(phone, password);
          self->loginIMSDK();
        }
        base::UserDefaults::standard().removeObjectForKey(kIsTourist);
      },
      [self](const net::Error&) {
        self->removeLoading();
        self->showMessage(kLoginFailedText);
      });
  if (!sent) {
    removeLoading();
    showMessage(AccountRules::kWrongPasswordText);
  }
}

void RegisterViewController::loginIMSDK() {
  auto self = selfAs<RegisterViewController>();
  // The doctor group is initialised on the way, as for every log-in.
  LoginRequest::loginIMSDK([self](bool loggedIn) {
    self->removeLoading();
    if (!loggedIn) {
      // The account and its log-in records stay; the user may log in from the log-in screen.
      self->showMessage(kImLoginFailedText);
      return;
    }
    if (auto password = self->tfPwd()) password->resignFirstResponder();
    LoginRequest::uploadPushOptions();
    self->finish();
  });
}

void RegisterViewController::finish() {
  showMessage(kSuccessText);
  auto window = AppDelegate::applicationWindow(*this);
  if (!window) {
    base::logError() << "registration: the application has no window for the profile";
    return;
  }
  auto profile = AllocDeallocViewController::create<ProfileViewController>();
  profile->setFlag(ProfileViewController::kRegisterFlag);
  window->setRootViewController(ZVNavigationController::create(profile));
}

void RegisterViewController::onclickServiceTermsButton() {
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<ServiceTermsViewController>(), true);
}

void RegisterViewController::showMessage(const std::string& text) {
  if (text.empty()) return;
  ScreenMessage::showMessage(text);
}
