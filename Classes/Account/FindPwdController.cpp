/*
 * Resets a forgotten password and keeps the device's remembered log-in in step with the server.
 * The view is an AccountFormView that owns the fields, SmsCodeSender handles the code button, and
 * findPwdAction checks the input before sending. The new remembered log-in is registered through
 * AccountChange before the request leaves and settled once its outcome is known, so begin and
 * settle have to stay paired on each path that sends or tries to send. After an acceptance the
 * opener hears the phone and this screen is popped.
 */
#include "Account/FindPwdController.h"

#include <optional>

#include "Account/AccountApi.h"
#include "Account/AccountChange.h"
#include "Account/AccountFormView.h"
#include "Account/AccountKeys.h"
#include "Account/AccountRules.h"
#include "Account/AccountTexts.h"
#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "Account/SmallScreenKeyboard.h"
#include "Account/SmsCodeSender.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringExtension.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ServicePhones.h"
#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/SecureStore.h"
#include "base/Text.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

namespace {

namespace findPwdTexts = AccountTexts::FindPwd;

constexpr double kNoticeSeconds = 2;
constexpr double kNetworkTextSeconds = 0.5;

constexpr const char* kBefore = "请拨打";
constexpr const char* kAfter = "联系客服找回密码";

// Offsets and lengths are in UTF-16 units, not in the bytes of std::string: kBefore is three
// characters, so the number's colour starts at 3 although the UTF-8 text before it takes 9 bytes.
// The grey goes over the whole line first and the number's own colour after it; the other way
// round the grey would cover the number.
ui::AttributedString serviceLine() {
  const std::string number = ServicePhones::customerService();
  const std::string text = std::string(kBefore) + number + kAfter;
  ui::AttributedString line(text);
  const std::size_t all = base::text::utf16Length(text);
  line.addFont(0, all, ui::Font::systemFont(14));
  line.addForegroundColor(0, all, ui::Color::rgb255(153, 153, 153));
  line.addForegroundColor(base::text::utf16Length(kBefore), base::text::utf16Length(number),
                          ui::Color::rgb255(13, 195, 206));
  return line;
}

}  // namespace

// viewDidLoad casts the view back to AccountFormView, so the root made here must stay of that
// type.
void FindPwdController::loadView() { setView(AccountFormView::create()); }

void FindPwdController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(findPwdTexts::kTitle);
  auto form = view()->selfAs<AccountFormView>();
  auto self = selfAs<FindPwdController>();

  const AccountFormView::CodeRows rows = form->addCodeRows();
  // The controller keeps these fields as weak pointers and the form keeps them alive. The button
  // actions use lock() without testing it, so the fields must remain in the form as long as its
  // buttons can be tapped.
  tfPhoneNum_ = rows.phone;
  code_ = rows.code;
  rows.codeButton->addTarget(self, &FindPwdController::getCodeAction, ui::Control::TouchUpInside);
  tfNewPwd_ = form->addField("请输入6~16位字母、数字新密码", true);
  form->addButton(findPwdTexts::kResetTitle)
      ->addTarget(self, &FindPwdController::findPwdAction, ui::Control::TouchUpInside);

  const auto bounds = form->bounds().size;
  // The label is 20 high and starts 60 above the bottom edge, which leaves 40 below it: on a form
  // 568 high it starts at 508.
  auto bottom = ui::Label::create({AccountFormView::kMargin, bounds.height - 60,
                                   bounds.width - 2 * AccountFormView::kMargin, 20});
  bottom->setTextAlignment(ui::TextAlignment::Center);
  bottom->setAttributedText(serviceLine());
  form->addSubview(bottom);

  codeSender_ = SmsCodeSender::create(
      rows.codeButton,
      {AccountApi::CodeFor::Recovery, findPwdTexts::kNoPhoneForCodeText, &SmsCodeSender::resendTitle, true},
      SmsCodeSender::messagesTo(self));
  SmallScreenKeyboard::observe(self);
}

void FindPwdController::getCodeAction() { codeSender_->getCodeAction(tfPhoneNum_.lock()->text()); }

void FindPwdController::findPwdAction() {
  view()->endEditing(true);
  const std::string phone = NSStringExtension::trim(tfPhoneNum_.lock()->text());
  const std::string smsCode = NSStringExtension::trim(code_.lock()->text());
  // Taken as typed, unlike the phone and the code: a blank at either end counts as part of the
  // password and goes through the password check.
  const std::string password = tfNewPwd_.lock()->text();
  // Stays null when all checks pass; otherwise the chain stops at the first failure, so one
  // message is shown at a time. The code is tested for presence alone, since whether it is the
  // right one is for the server to say.
  const char* refusal = nullptr;
  if (AccountRules::isEmpty(phone)) {
    refusal = findPwdTexts::kNoPhoneText;
  } else if (!AccountRules::isValidPhone(phone)) {
    refusal = AccountTexts::kWrongPhoneText;
  } else if (AccountRules::isEmpty(smsCode)) {
    refusal = AccountTexts::kNoCodeText;
  } else if (AccountRules::isEmpty(password)) {
    refusal = findPwdTexts::kNoNewPasswordText;
  } else if (!AccountRules::isValidPassword(password)) {
    refusal = AccountTexts::kWrongPasswordText;
  }
  if (refusal) {
    showMessage(refusal);
    return;
  }

  const auto change = AccountChange::of(rememberedAfter(phone, password));
  // A returned text means the change could not be registered on the device. The reset is then not
  // sent at all, so the server does not take a password that the remembered log-in knows nothing
  // of.
  if (const auto notKept = AccountChange::begin(change)) return showMessage(*notKept);
  std::weak_ptr<FindPwdController> weak = weakSelf<FindPwdController>();
  const bool sent = AccountApi::resetPassword(
      phone, smsCode, password, [weak, phone, password, change](const ApiAnswer<std::monostate>& answer) {
        // The server has the new password whether or not this screen is still open.
        AccountChange::settle(change, AccountChange::answerOf(answer));
        if (answer.isAccepted()) rememberPassword(password);
        auto self = weak.lock();
        // What follows is for the open screen only; the stores were dealt with above and do not
        // depend on it.
        if (!self) return;
        if (answer.isAccepted()) return self->resetSucceeded(phone);
        if (answer.isRefused()) return self->showMessage(answer.text());
        // Neither accepted nor refused: the request itself failed, and there is no server text to
        // show.
        HudHelper::showMessage(findPwdTexts::kNetworkText);
        base::dispatch::after(kNetworkTextSeconds, [] { HudHelper::hideHUD(); });
      });
  // The request never left, so the change begun above is settled here as refused and the
  // remembered log-in does not take the new password.
  if (!sent) {
    AccountChange::settle(change, AccountChange::Answer::Refused);
    showMessage(AccountTexts::kWrongPasswordText);
  }
}

std::optional<LogoutInfo> FindPwdController::rememberedAfter(const std::string& phone, const std::string& password) {
  // The remembered log-in pairs a phone with that phone's password only: the same phone keeps
  // its avatar and takes the new password; another phone's pair gives way to this one, unless a
  // doctor's records stand (a start renews his session with it), when it stays as it is.
  std::optional<LogoutInfo> next = LogoutInfo::logoutInfo();
  // Say 138 is remembered. A reset for 138 changes its password and leaves the other fields alone.
  // A reset for 139 gives a fresh record holding 139 and the new password, unless a doctor's pid
  // is stored; then the result is nullopt. The stored phone is trimmed here because the caller has
  // already trimmed the one it passes.
  if (NSStringExtension::trim(next->phone) != phone) {
    if (!DoctorInfo::doctorInfo().pid.empty()) return std::nullopt;
    next = LogoutInfo{};
    next->phone = phone;
  }
  next->password = password;
  return next;
}

void FindPwdController::rememberPassword(const std::string& password) {
  // The recovered password is a secret: the secure store keeps it, never the user defaults.
  if (!base::SecureStore::shared().set(std::string(AccountKeys::kPassword), password))
    base::logError() << "recovery: the password was not kept";
}

void FindPwdController::resetSucceeded(const std::string& phone) {
  // Called before the pop, so the opener has the phone by the time it is back in front.
  if (resumeBlock_) resumeBlock_(phone);
  auto notice = ui::AlertView::create(findPwdTexts::kNoticeTitle, findPwdTexts::kResetDoneText);
  notice->show();
  // The block owns the alert, which therefore outlives this controller and is still there to be
  // dismissed two seconds later.
  base::dispatch::after(kNoticeSeconds, [notice] { notice->dismissWithClickedButtonIndex(0, true); });
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void FindPwdController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }
