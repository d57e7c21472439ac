/*
 * Builds the registration form, checks what was typed, creates the account and logs it in at once.
 * Control runs from registerAction through the server's answer to login, then loggedIn, and on
 * success to finish, which hands over to the profile. The loading view goes up once before the
 * registration request and stays through the log-in, so each way out has to see to its removal.
 */
#include "Account/RegisterViewController.h"

#include "Account/AccountApi.h"
#include "Account/AccountFormView.h"
#include "Account/AccountRules.h"
#include "Account/AccountSession.h"
#include "Account/AccountTexts.h"
#include "Account/ServiceTermsViewController.h"
#include "Account/SmallScreenKeyboard.h"
#include "Account/SmsCodeSender.h"
#include "Shell/AppDelegate.h"
#include "Tool/NSStringExtension.h"
#include "Tool/ScreenMessage.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

namespace {

namespace registerTexts = AccountTexts::Register;

}  // namespace

// viewDidLoad casts the view to AccountFormView, so this has to be the view that is set.
void RegisterViewController::loadView() { setView(AccountFormView::create()); }

void RegisterViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(registerTexts::kTitle);
  auto form = view()->selfAs<AccountFormView>();
  auto self = selfAs<RegisterViewController>();

  const AccountFormView::CodeRows rows = form->addCodeRows();
  // The form owns the fields; the screen holds them weakly and locks them when it needs their
  // text.
  tfPhoneNum_ = rows.phone;
  code_ = rows.code;
  rows.codeButton->addTarget(self, &RegisterViewController::getCodeAction, ui::Control::TouchUpInside);
  tfPwd_ = form->addField("请输入6~16位字母、数字密码", true);
  auto registerButton = form->addButton(registerTexts::kRegisterTitle);
  registerButton->addTarget(self, &RegisterViewController::registerAction, ui::Control::TouchUpInside);
  form->addLink(registerTexts::kServiceTermsTitle)
      ->addTarget(self, &RegisterViewController::onclickServiceTermsButton, ui::Control::TouchUpInside);

  // Needs the code button made above. With this style the counting button reads 重新发送(60) and turns
  // grey as soon as the countdown starts, not at its first tick.
  codeSender_ = SmsCodeSender::create(
      rows.codeButton,
      {AccountApi::CodeFor::Registration, registerTexts::kNoPhoneForCodeText, &SmsCodeSender::resendTitle, true},
      SmsCodeSender::messagesTo(self));
  SmallScreenKeyboard::observe(self);
}

// The text goes over as typed; the sender trims and checks it itself.
void RegisterViewController::getCodeAction() { codeSender_->getCodeAction(tfPhoneNum_.lock()->text()); }

void RegisterViewController::registerAction() {
  services::Analytics::shared()->event("register1");
  view()->endEditing(true);
  // Phone and code are trimmed but the password is not, so blanks typed around it reach the
  // password rule and the server as they are.
  const std::string phone = NSStringExtension::trim(tfPhoneNum_.lock()->text());
  const std::string password = tfPwd_.lock()->text();
  const std::string smsCode = NSStringExtension::trim(code_.lock()->text());
  // Holds the first rule broken, in the order phone, password, code, so one tap shows one message.
  // An empty phone with an empty password reports only the phone. Each emptiness check comes
  // before the format check, which would otherwise give the less fitting text.
  const char* refusal = nullptr;
  if (AccountRules::isEmpty(phone)) {
    refusal = registerTexts::kNoPhoneText;
  } else if (!AccountRules::isValidPhone(phone)) {
    refusal = AccountTexts::kWrongPhoneText;
  } else if (AccountRules::isEmpty(password)) {
    refusal = registerTexts::kNoPasswordText;
  } else if (!AccountRules::isValidPassword(password)) {
    refusal = AccountTexts::kWrongPasswordText;
  } else if (AccountRules::isEmpty(smsCode)) {
    refusal = AccountTexts::kNoCodeText;
  }
  if (refusal) {
    showMessage(refusal);
    return;
  }

  addLoading();
  // The request holds the screen weakly: when the screen is gone before the answer, nothing more
  // happens here and no log-in follows.
  std::weak_ptr<RegisterViewController> weak = weakSelf<RegisterViewController>();
  const bool sent = AccountApi::registerAccount(phone, password, smsCode, idenType_,
                                                [weak, phone, password](const ApiAnswer<std::monostate>& answer) {
                                                  auto self = weak.lock();
                                                  if (!self) return;
                                                  // Returns with the loading view still up, as the
                                                  // log-in goes straight on with the same phone and
                                                  // password.
                                                  if (answer.isAccepted()) return self->login(phone, password);
                                                  self->removeLoading();
                                                  // A refusal carries the server's own text; what is
                                                  // neither accepted nor refused is shown as a network
                                                  // failure.
                                                  if (answer.isRefused())
                                                    self->showMessage(answer.text());
                                                  else
                                                    ScreenMessage::showNetworkFailure();
                                                });
  // A false return is handled here and shown with the same text as a password that fails the rule
  // above.
  if (!sent) {
    removeLoading();
    showMessage(AccountTexts::kWrongPasswordText);
  }
}

void RegisterViewController::login(const std::string& phone, const std::string& password) {
  // The account exists now: its log-in goes on to the profile even when the screen was left.
  auto self = selfAs<RegisterViewController>();
  // Both steps hold the screen strongly, unlike the registration answer, so it lives until the
  // session lets go of them.
  AccountSession::Steps steps;
  steps.imAnswered = [self] { self->removeLoading(); };
  steps.done = [self](const AccountSession::Outcome& outcome) { self->loggedIn(outcome); };
  // A text handed back directly is a refusal to be shown here, apart from the outcomes that reach
  // loggedIn.
  if (auto refusal = AccountSession::logIn(phone, password, AccountSession::Origin::Registration, std::move(steps))) {
    removeLoading();
    showMessage(*refusal);
  }
}

// Refused and Failed take the loading view down themselves; ImFailed and SignedIn leave that to
// the imAnswered step set in login. Only SignedIn moves on to the profile.
void RegisterViewController::loggedIn(const AccountSession::Outcome& outcome) {
  using Kind = AccountSession::Outcome::Kind;
  switch (outcome.kind) {
    case Kind::Refused:
      removeLoading();
      return showMessage(outcome.text);
    case Kind::Failed:
      removeLoading();
      return showMessage(registerTexts::kLoginFailedText);
    case Kind::ImFailed:
      // The account and its log-in records stay; the user may log in from the log-in screen.
      return showMessage(outcome.text);
    case Kind::SignedIn:
      // Ends editing before the window's root changes; the field is checked because the screen can
      // be left during the log-in.
      if (auto password = tfPwd_.lock()) password->resignFirstResponder();
      return finish();
  }
}

void RegisterViewController::finish() {
  showMessage(registerTexts::kSuccessText);
  AppDelegate::showRegisteredProfile();
}

void RegisterViewController::onclickServiceTermsButton() {
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<ServiceTermsViewController>(), true);
}

void RegisterViewController::showMessage(const std::string& text) {
  if (text.empty()) return;
  ScreenMessage::showMessage(text);
}
