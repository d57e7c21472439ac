/*
 * Lays out a three-field form with a submit button and sends an expert's request for verification.
 * A tap trims the fields and passes them to validationMessage; an empty result lets the request go
 * out, and otherwise the first complaint is shown and nothing is sent. The answer may arrive after
 * the screen has gone, so its block holds the controller weakly and carries the doctor's pid by
 * value. An acceptance sets a flag for that doctor in the user defaults and then leaves the
 * screen.
 */
#include "Account/ExpertCertifyController.h"

#include "Account/AccountApi.h"
#include "Account/AccountKeys.h"
#include "Account/AccountRules.h"
#include "Account/AccountTexts.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringExtension.h"
#include "Tool/NSStringValid.h"
#include "Tool/NSStringZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace {

namespace expertCertifyTexts = AccountTexts::ExpertCertify;

constexpr const char* kPlaceholderColor = "#cccccc";
constexpr double kMessageSeconds = 0.5;

// The length alone decides, counted in UTF-16 units: 01012345678 has 11 and passes, 010-12345678
// has 12 with its hyphen and passes too, while a text of 9 or 10 is refused.
bool isOfficePhone(const std::string& phone) {
  const std::size_t length = base::text::utf16Length(phone);
  return length == 8 || length == 11 || length == 12;
}

std::shared_ptr<ui::TextField> makeField(const ui::Rect& frame, const char* placeholder) {
  auto field = ui::TextField::create(frame);
  field->setPlaceholder(placeholder);
  field->setPlaceholderColor(UIColorExtension::colorWithHexString(kPlaceholderColor));
  field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
  return field;
}

}  // namespace

// An empty result means the form may be sent, so none of these texts may itself be empty. The
// blank check of a field stands before its format check, which gives a missing value its own
// message: a good name, no mobile and a bad office phone yield kNoMobileText alone.
std::string ExpertCertifyController::validationMessage(const std::string& name, const std::string& mobile,
                                                       const std::string& officePhone) {
  if (NSStringZV::empty(name)) return expertCertifyTexts::kNoNameText;
  if (!NSStringValid::isChineseName(name)) return expertCertifyTexts::kBadNameText;
  if (NSStringZV::empty(mobile)) return expertCertifyTexts::kNoMobileText;
  if (!AccountRules::isValidPhone(mobile)) return expertCertifyTexts::kBadMobileText;
  if (NSStringZV::empty(officePhone)) return expertCertifyTexts::kNoOfficePhoneText;
  if (!isOfficePhone(officePhone)) return expertCertifyTexts::kBadOfficePhoneText;
  return {};
}

void ExpertCertifyController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(expertCertifyTexts::kTitle);
  // A copy taken once, at load: submitAction builds the key of the stored flag from this pid.
  userInfo_ = DoctorInfo::doctorInfo();
  buildLayout();
}

void ExpertCertifyController::buildLayout() {
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().size.width;
  // Rows are 44 high and start 54 apart, which leaves gaps of 10; the last ends at 236 and the
  // button follows 30 lower. On a view 320 wide a field is 280, with 20 free on both sides.
  tfName_ = makeField({20, 84, width - 40, 44}, "请输入您的真实姓名");
  tfPhone_ = makeField({20, 138, width - 40, 44}, "请输入您的手机号");
  tfPhone_->setKeyboardType(ui::KeyboardType::NumberPad);
  tfOfficePhone_ = makeField({20, 192, width - 40, 44}, "请输入您所在科室的科室电话");
  tfOfficePhone_->setKeyboardType(ui::KeyboardType::PhonePad);
  for (auto& field : {tfName_, tfPhone_, tfOfficePhone_}) root->addSubview(field);

  submitButton_ = ui::Button::create(ui::Button::Type::Custom, {20, 266, width - 40, 44});
  submitButton_->setTitle(expertCertifyTexts::kSubmitTitle, ui::Control::Normal);
  submitButton_->setTitleColor(ui::Color::whiteColor(), ui::Control::Normal);
  submitButton_->setBackgroundColor(UIColorExtension::colorWithHexString("#0dc3ce").value_or(ui::Color::grayColor()));
  submitButton_->addTarget(selfAs<ExpertCertifyController>(), &ExpertCertifyController::submitAction,
                           ui::Control::TouchUpInside);
  root->addSubview(submitButton_);
}

void ExpertCertifyController::showError(const std::string& message) {
  HudHelper::showError(message);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

void ExpertCertifyController::submitAction() {
  // Switched off first, so that a second tap cannot send the form again while an answer is
  // awaited; a failed check and an answer that is no acceptance switch it on again.
  submitButton_->setEnabled(false);
  const std::string name = NSStringExtension::trim(tfName_->text());
  const std::string mobile = NSStringExtension::trim(tfPhone_->text());
  const std::string officePhone = NSStringExtension::trim(tfOfficePhone_->text());
  const std::string message = validationMessage(name, mobile, officePhone);
  if (!message.empty()) {
    showError(message);
    submitButton_->setEnabled(true);
    return;
  }

  const std::string pid = userInfo_.pid;
  std::weak_ptr<ExpertCertifyController> weak = weakSelf<ExpertCertifyController>();
  AccountApi::verifyExpert(mobile, officePhone,
                           [weak, pid](const ApiAnswer<std::monostate>& answer) {
                             if (!answer.isAccepted()) {
                               if (auto self = weak.lock()) {
                                 self->submitButton_->setEnabled(true);
                                 self->showError(
                                     answer.textOr(expertCertifyTexts::kRefusedText, expertCertifyTexts::kFailedText));
                               }
                               return;
                             }
                             // Nothing from here to the flag needs the controller, so an
                             // acceptance is recorded even if the screen was left. The pid in the
                             // key keeps the flag from counting for another doctor on the same
                             // device.
                             HudHelper::showSuccess(expertCertifyTexts::kSubmittedText);
                             auto& defaults = base::UserDefaults::standard();
                             defaults.setBool(true, pid + std::string(AccountKeys::kCheckingSuffix));
                             defaults.synchronize();
                             // The button stays disabled: the request has been accepted.
                             base::dispatch::after(kMessageSeconds, [weak] {
                               // The HUD goes whether or not the controller still exists; the pop
                               // needs both the controller and its navigation.
                               HudHelper::hideHUD();
                               if (auto self = weak.lock())
                                 if (auto navigation = self->navigationController())
                                   navigation->popViewControllerAnimated(true);
                             });
                           });
}
