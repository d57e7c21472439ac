#include "Account/BindPhoneViewController.h"

#include "Account/AccountFormView.h"
#include "Account/AccountRules.h"
#include "Account/DoctorInfo.h"
#include "Account/SmsCodeSender.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/ScreenMessage.h"
#include "base/Log.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

namespace {
constexpr const char* kPath = "club/doctorApp.interface.php";
}  // namespace

void BindPhoneViewController::loadView() { setView(AccountFormView::create()); }

void BindPhoneViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
  auto form = view()->selfAs<AccountFormView>();
  auto self = selfAs<BindPhoneViewController>();

  const AccountFormView::CodeRows rows = form->addCodeRows();
  phoneTextField_ = rows.phone;
  codeTextField_ = rows.code;
  rows.codeButton->addTarget(self, &BindPhoneViewController::onclickGetCodeAction, ui::Control::TouchUpInside);
  getCodeButton_ = rows.codeButton;
  form->addButton(kBindTitle)
      ->addTarget(self, &BindPhoneViewController::onclickBindPhoneAction, ui::Control::TouchUpInside);

  codeSender_ = SmsCodeSender::create(rows.codeButton, {"bind", kNoPhoneText, &SmsCodeSender::secondsTitle, false},
                                      SmsCodeSender::messagesTo(self));
}

void BindPhoneViewController::onclickGetCodeAction() { codeSender_->getCodeAction(phoneTextField()->text()); }

void BindPhoneViewController::onclickBindPhoneAction() {
  services::Analytics::shared()->event("phonenumber");
  const std::string phone = phoneTextField()->text();
  const std::string smsCode = codeTextField()->text();
  if (AccountRules::isEmpty(phone)) {
    showMessage(kNoPhoneText);
    return;
  }
  if (!AccountRules::isValidPhone(phone)) {
    showMessage(AccountRules::kWrongPhoneText);
    return;
  }
  if (AccountRules::isEmpty(smsCode)) {
    showMessage(AccountRules::kNoCodeText);
    return;
  }

  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = base::Value::object();
  parameters["command"] = "bindPhone";
  parameters["phone"] = phone;
  parameters["code"] = smsCode;
  parameters["userid"] = pid;
  parameters["sign"] = ApiSign::of({pid, phone});
  std::weak_ptr<BindPhoneViewController> weak = weakSelf<BindPhoneViewController>();
  ApiSessionManager::manager()->POST(
      kPath, parameters,
      [weak, phone](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        const auto failure = AccountRules::failureText(reply);
        if (!failure) {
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
        if (failure) {
          self->showMessage(*failure);
          return;
        }
        self->showMessage(kSuccessText);
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
      },
      [weak](const std::shared_ptr<net::HttpTask>&, const net::Error&) {
        if (weak.lock()) ScreenMessage::showNetworkFailure();
      });
}

void BindPhoneViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }
