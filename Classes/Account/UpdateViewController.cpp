/*
 * Builds a form with three password fields and turns a tap on its button into one password change.
 * The input is checked locally, then the log-in to remember goes through AccountChange::begin
 * before the request leaves, and AccountChange::settle closes that change once the outcome is
 * known: from the reply, or at once when nothing was sent.
 */
#include "Account/UpdateViewController.h"

#include <optional>

#include "Account/AccountApi.h"
#include "Account/AccountChange.h"
#include "Account/AccountFormView.h"
#include "Account/AccountRules.h"
#include "Account/AccountTexts.h"
#include "Account/LogoutInfo.h"
#include "Tool/NSStringZV.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ToolTexts.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

namespace {

namespace updateTexts = AccountTexts::Update;

}  // namespace

void UpdateViewController::loadView() { setView(AccountFormView::create()); }

void UpdateViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(updateTexts::kTitle);
  auto form = view()->selfAs<AccountFormView>();
  oldPwTextField_ = form->addField("请输入旧密码", true);
  rePwTextField_ = form->addField("请输入6~16位字母、数字新密码", true);
  confirmTextField_ = form->addField("请再次输入新密码", true);
  form->addButton(updateTexts::kConfirmTitle)
      ->addTarget(selfAs<UpdateViewController>(), &UpdateViewController::updatePwAction, ui::Control::TouchUpInside);
}

void UpdateViewController::updatePwAction() {
  view()->endEditing(true);
  const std::string oldPassword = oldPwTextField_.lock()->text();
  const std::string newPassword = rePwTextField_.lock()->text();
  // The first failed check wins, so the order picks the message: an empty new password is reported
  // as missing, not as malformed, and one equal to the old password is named before the third
  // field is compared.
  const char* refusal = nullptr;
  if (AccountRules::isEmpty(oldPassword)) {
    refusal = updateTexts::kNoOldPasswordText;
  } else if (AccountRules::isEmpty(newPassword)) {
    refusal = updateTexts::kNoNewPasswordText;
  } else if (!AccountRules::isValidPassword(newPassword)) {
    refusal = AccountTexts::kWrongPasswordText;
  } else if (newPassword == oldPassword) {
    refusal = updateTexts::kSamePasswordText;
  } else if (confirmTextField_.lock()->text() != newPassword) {
    refusal = updateTexts::kMismatchText;
  } else if (!AccountRules::fitsEncryption(oldPassword)) {
    // The old password has no rule of its own, but it must fit in one encryption block.
    refusal = AccountTexts::kWrongPasswordText;
  }
  if (refusal) {
    showMessage(refusal);
    return;
  }

  // What the remembered log-in (and the silent re-login) holds once the server has the new
  // password, whether or not this screen is still open by then.
  std::optional<LogoutInfo> next = LogoutInfo::logoutInfo();
  // Without a phone there is no log-in to update, so the change carries an empty optional;
  // otherwise it carries the stored log-in with just the password replaced.
  if (NSStringZV::empty(next->phone)) next.reset();
  else next->password = newPassword;
  const auto change = AccountChange::of(next);
  // A text from begin ends the action before any request is made, so the server's password stays
  // as it was.
  if (const auto notKept = AccountChange::begin(change)) return showMessage(*notKept);

  std::weak_ptr<UpdateViewController> weak = weakSelf<UpdateViewController>();
  const bool sent = AccountApi::changePassword(
      oldPassword, newPassword, [weak, change](const ApiAnswer<std::monostate>& answer) {
        // Settled before the weak pointer is checked, so the outcome is recorded even when the
        // screen is already gone.
        AccountChange::settle(change, AccountChange::answerOf(answer));
        auto self = weak.lock();
        if (!self) return;
        if (answer.isFailed()) {
          ScreenMessage::showMessage(ToolTexts::ScreenMessage::kNetworkFailureText);
          return;
        }
        if (answer.isRefused()) return self->showMessage(answer.text());
        self->showMessage(updateTexts::kSuccessText);
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
      });
  if (sent) return;
  // The request was not sent, so the change begun above is closed here as refused.
  AccountChange::settle(change, AccountChange::Answer::Refused);
  showMessage(AccountTexts::kWrongPasswordText);
}

void UpdateViewController::showMessage(const std::string& text) {
  if (text.empty()) return;
  ScreenMessage::showMessage(text);
}
