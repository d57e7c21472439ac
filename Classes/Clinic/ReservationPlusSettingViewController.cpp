#include "Clinic/ReservationPlusSettingViewController.h"

#include "Account/CertifyViewController.h"
#include "Account/CertifyingViewController.h"
#include "Account/DoctorIdenTool.h"
#include "Account/ExpertCertifyController.h"
#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/ReservationPlusApplyForViewController.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ServicePhones.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TextView.h"

namespace {

namespace texts = ClinicTexts::ReservationSettings;
namespace keys = ClinicKeys;

constexpr double kMargin = 15;
constexpr double kTextHeight = 200;

void report(const std::string& event) { services::Analytics::shared()->event(event); }

}  // namespace

ReservationPlusSettingViewController::ReservationPlusSettingViewController()
    : ServiceIntroductionPage(ClinicTexts::Titles::kReservationSetting) {}

void ReservationPlusSettingViewController::viewDidLoad() {
  ServiceIntroductionPage::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  textView_ = ui::TextView::create();
  textView_->setEditable(false);
  textView_->setFont(ui::Font::systemFont(15));
  textView_->setText(texts::kIntroduction);
  textView_->setLineSpacing(kLineSpacing);
  view()->addSubview(textView_);
  applyButton_ = ui::Button::create();
  applyButton_->setTitle(std::string(texts::kApplyButton));
  applyButton_->setTitleColor(ui::Color::whiteColor());
  applyButton_->setBackgroundImage(ui::Image::named(ClinicTexts::Apply::kButtonImage));
  applyButton_->addTarget(selfAs<ReservationPlusSettingViewController>(),
                          &ReservationPlusSettingViewController::onclickApplyForButton, ui::Control::TouchUpInside);
  view()->addSubview(applyButton_);
}

void ReservationPlusSettingViewController::viewDidLayoutSubviews() {
  ServiceIntroductionPage::viewDidLayoutSubviews();
  if (!textView_) return;
  const double width = view()->bounds().width();
  textView_->setFrame({kMargin, kMargin, width - 2 * kMargin, kTextHeight});
  applyButton_->setFrame(ReservationPlusApplyForViewController::applyButtonFrame(width).offsetBy(
      0, kMargin + kTextHeight + kMargin));
}

void ReservationPlusSettingViewController::onclickApplyForButton() {
  report(keys::kApplyReservationEvent);
  const int identity = DoctorIdenTool::backIden();
  switch (identity) {
    case DoctorIdenTool::kDoctorCertified:
    case DoctorIdenTool::kExpertCertified:
      if (state() == ClinicTexts::State::kNotAvailable) {
        showMessage(ClinicTexts::Service::kNotQualified + (identity == DoctorIdenTool::kExpertCertified
                                                               ? ServicePhones::customerService()
                                                               : ServicePhones::administrator()));
        return;
      }
      if (auto navigation = navigationController())
        navigation->pushViewController(AllocDeallocViewController::create<ReservationPlusApplyForViewController>(),
                                       true);
      return;
    case DoctorIdenTool::kDoctorUnderReview:
    case DoctorIdenTool::kExpertVerificationSubmitted: showCertifyAlert(keys::kIntroCertifyingAlert); return;
    case DoctorIdenTool::kExpertNotVerified: showCertifyAlert(keys::kExpertCertifyAlert); return;
    default: showCertifyAlert(keys::kIntroCertifyAlert); return;
  }
}

void ReservationPlusSettingViewController::showCertifyAlert(int tag) {
  auto alert = ui::AlertView::create(texts::kCertifyTitle, texts::kCertifyMessage,
                                     std::weak_ptr<ui::AlertViewDelegate>(selfAs<ReservationPlusSettingViewController>()),
                                     texts::kCertifyCancel, {texts::kCertifyGo});
  alert->setTag(tag);
  alert->show();
}

void ReservationPlusSettingViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  const bool go = buttonIndex == 1;
  std::shared_ptr<ui::ViewController> next;
  switch (alert.tag()) {
    case keys::kIntroCertifyingAlert:
    case keys::kIntroCertifyAlert:
      if (!go) {
        report(keys::kCancelCertifyEvent);
        return;
      }
      report(keys::kGoCertifyEvent);
      if (alert.tag() == keys::kIntroCertifyingAlert)
        next = AllocDeallocViewController::create<CertifyingViewController>();
      else
        next = AllocDeallocViewController::create<CertifyViewController>();
      break;
    case keys::kExpertCertifyAlert:
      if (!go) return;
      next = AllocDeallocViewController::create<ExpertCertifyController>();
      break;
    default: return;
  }
  if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}

void ReservationPlusSettingViewController::showMessage(const std::string& text) {
  if (text.empty()) return;
  ScreenMessage::showMessage(text);
}
