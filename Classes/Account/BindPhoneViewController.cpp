/*
 * Binds a phone number to the signed-in doctor's account in two taps, one asking for a code by SMS
 * and one sending number and code to the service. viewDidLoad fills the field pointers and the
 * code sender that both tap handlers use, so it has to run first. The bind handler checks the
 * input, begins a change of the remembered log-in, sends the request and settles that change with
 * the answer. An accepted number goes into the stored doctor record even if the screen has closed
 * meanwhile.
 */
#include "Account/BindPhoneViewController.h"

#include <optional>

#include "Account/AccountApi.h"
#include "Account/AccountChange.h"
#include "Account/AccountFormView.h"
#include "Account/AccountRules.h"
#include "Account/AccountTexts.h"
#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "Account/SmsCodeSender.h"
#include "Tool/NSStringExtension.h"
#include "Tool/ScreenMessage.h"
#include "base/Log.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

namespace {

namespace bindPhoneTexts = AccountTexts::BindPhone;

}  // namespace

void BindPhoneViewController::loadView() { setView(AccountFormView::create()); }

void BindPhoneViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(bindPhoneTexts::kTitle);
  auto form = view()->selfAs<AccountFormView>();
  auto self = selfAs<BindPhoneViewController>();

  const AccountFormView::CodeRows rows = form->addCodeRows();
  phoneTextField_ = rows.phone;
  codeTextField_ = rows.code;
  rows.codeButton->addTarget(self, &BindPhoneViewController::onclickGetCodeAction, ui::Control::TouchUpInside);
  form->addButton(bindPhoneTexts::kBindTitle)
      ->addTarget(self, &BindPhoneViewController::onclickBindPhoneAction, ui::Control::TouchUpInside);

  codeSender_ = SmsCodeSender::create(
      rows.codeButton,
      {AccountApi::CodeFor::Binding, bindPhoneTexts::kNoPhoneText, &SmsCodeSender::secondsTitle, false},
      SmsCodeSender::messagesTo(self));
}

void BindPhoneViewController::onclickGetCodeAction() { codeSender_->getCodeAction(phoneTextField_.lock()->text()); }

void BindPhoneViewController::onclickBindPhoneAction() {
  services::Analytics::shared()->event("phonenumber");
  const std::string phone = NSStringExtension::trim(phoneTextField_.lock()->text());
  const std::string smsCode = NSStringExtension::trim(codeTextField_.lock()->text());
  if (AccountRules::isEmpty(phone)) {
    showMessage(bindPhoneTexts::kNoPhoneText);
    return;
  }
  if (!AccountRules::isValidPhone(phone)) {
    showMessage(AccountTexts::kWrongPhoneText);
    return;
  }
  if (AccountRules::isEmpty(smsCode)) {
    showMessage(AccountTexts::kNoCodeText);
    return;
  }

  // A remembered log-in by the phone this one replaces holds the new one once the service takes
  // it, which then signs nobody in with the old one; one by the account's name stays as it is.
  const std::string bound = DoctorInfo::doctorInfo().phone;
  std::optional<LogoutInfo> next = LogoutInfo::logoutInfo();
  // Copied before next is reset or given the new number, because the change still needs the old
  // value.
  const std::string replaced = next->phone;
  // With "111" bound, a remembered " 111 " matches after trimming and next takes the new phone,
  // while a remembered "lee" empties next. An empty bound phone is ruled out first, since it would
  // otherwise match an empty remembered one.
  if (bound.empty() || NSStringExtension::trim(replaced) != NSStringExtension::trim(bound))
    next.reset();
  else
    next->phone = phone;
  const auto change = AccountChange::of(next, replaced);
  // A returned text stops the binding before any request is sent.
  if (const auto notKept = AccountChange::begin(change)) return showMessage(*notKept);

  std::weak_ptr<BindPhoneViewController> weak = weakSelf<BindPhoneViewController>();
  // Phone and change are captured by value and the screen weakly, so the answer can be settled
  // without the screen.
  AccountApi::bindPhone(phone, smsCode, [weak, phone, change](const ApiAnswer<std::monostate>& answer) {
    // Settled ahead of every early return below, for refused answers too, so that a begun change
    // is not left open.
    AccountChange::settle(change, AccountChange::answerOf(answer));
    if (answer.isAccepted()) {
      // The doctor's record is what every page reads the bound phone from; the server
      // has bound it whether or not this screen is still open.
      DoctorInfo doctor = DoctorInfo::doctorInfo();
      if (!doctor.pid.empty()) {
        doctor.phone = phone;
        if (!doctor.saveUserInfo(doctor)) base::logError() << "binding: the doctor's record was not saved";
      }
    }
    auto self = weak.lock();
    if (!self) return;
    if (ScreenMessage::showNotAccepted(answer)) return;
    self->showMessage(bindPhoneTexts::kSuccessText);
    if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
  });
}

void BindPhoneViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }
