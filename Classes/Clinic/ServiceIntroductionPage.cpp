/*
 * Shows a service's text with an apply button and decides on each tap where the doctor goes next.
 * The identity is read at the tap, so a change since the page opened counts. Certified doctors go
 * straight to the form or get a refusal message; the others get an alert whose tag records why it
 * was shown. The alert's answer comes back to this page, which picks the next screen from that
 * tag. The texts, the form and the refusal message come from the subclass.
 */
#include "Clinic/ServiceIntroductionPage.h"

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/ReservationPlusApplyForViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ScreenMessage.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/TextView.h"

namespace {

namespace introductionTexts = ClinicTexts::Introduction;
namespace clinicKeys = ClinicKeys;

constexpr double kMargin = 15;
constexpr double kTextHeight = 200;

void report(const std::string& event) { services::Analytics::shared()->event(event); }

}  // namespace

void ServiceIntroductionPage::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(service_.title);
  view()->setBackgroundColor(ui::Color::whiteColor());
  textView_ = ui::TextView::create();
  textView_->setEditable(false);
  textView_->setFont(ui::Font::systemFont(15));
  textView_->setText(service_.introduction);
  textView_->setLineSpacing(kLineSpacing);
  view()->addSubview(textView_);
  applyButton_ = ui::Button::create();
  applyButton_->setTitle(std::string(introductionTexts::kApplyButton));
  applyButton_->setTitleColor(ui::Color::whiteColor());
  applyButton_->setBackgroundImage(ui::Image::named(ClinicTexts::Apply::kButtonImage));
  applyButton_->addTarget(selfAs<ServiceIntroductionPage>(), &ServiceIntroductionPage::onclickApplyForButton,
                          ui::Control::TouchUpInside);
  view()->addSubview(applyButton_);
}

void ServiceIntroductionPage::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout may run before viewDidLoad; the button is made there as well, so this check covers
  // both.
  if (!textView_) return;
  const double width = view()->bounds().width();
  textView_->setFrame({kMargin, kMargin, width - 2 * kMargin, kTextHeight});
  // Takes the size and inset from the application form's own button, then moves it down by 15 +
  // 200 + 15 = 230 to clear the text.
  applyButton_->setFrame(ReservationPlusApplyForViewController::applyButtonFrame(width).offsetBy(
      0, kMargin + kTextHeight + kMargin));
}

void ServiceIntroductionPage::onclickApplyForButton() {
  // Reported before any check, so taps that end in a refusal or an alert count as well.
  report(service_.applyEvent);
  const int identity = DoctorIdenTool::backIden();
  switch (identity) {
    case DoctorIdenTool::kDoctorCertified:
    case DoctorIdenTool::kExpertCertified:
      // Only this exact label refuses; every other state, an empty one included, opens the
      // application.
      if (state_ == ClinicTexts::State::kNotAvailable) {
        ScreenMessage::showMessage(notQualifiedMessage(identity));
        return;
      }
      push(applicationPage());
      return;
    case DoctorIdenTool::kDoctorUnderReview:
    // Both identities wait for a decision, so they share one alert and later one target page.
    case DoctorIdenTool::kExpertVerificationSubmitted: showCertifyAlert(clinicKeys::kIntroCertifyingAlert); return;
    case DoctorIdenTool::kExpertNotVerified: showCertifyAlert(clinicKeys::kExpertCertifyAlert); return;
    // Any identity not listed above is treated as not certified.
    default: showCertifyAlert(clinicKeys::kIntroCertifyAlert); return;
  }
}

// The wording is the same for every tag; only the tag tells clickedButtonAtIndex which case it
// answers.
void ServiceIntroductionPage::showCertifyAlert(int tag) {
  auto alert = ui::AlertView::create(introductionTexts::kCertifyTitle, introductionTexts::kCertifyMessage,
                                     std::weak_ptr<ui::AlertViewDelegate>(selfAs<ServiceIntroductionPage>()),
                                     introductionTexts::kCertifyCancel, {introductionTexts::kCertifyGo});
  alert->setTag(tag);
  alert->show();
}

void ServiceIntroductionPage::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Index 1 is the button that goes on to certify; any other index counts as cancelling.
  const bool go = buttonIndex == 1;
  switch (alert.tag()) {
    case clinicKeys::kIntroCertifyingAlert:
    case clinicKeys::kIntroCertifyAlert:
      if (!go) {
        report(clinicKeys::kCancelCertifyEvent);
        return;
      }
      report(clinicKeys::kGoCertifyEvent);
      // These two alerts share their events and differ only in the page they open.
      if (alert.tag() == clinicKeys::kIntroCertifyingAlert)
        push(AccountScreens::certifying());
      else
        push(AccountScreens::certify());
      return;
    case clinicKeys::kExpertCertifyAlert:
      // The expert alert reports no event for either button.
      if (go) push(AccountScreens::expertCertify());
      return;
    default: return;
  }
}

void ServiceIntroductionPage::push(const std::shared_ptr<ui::ViewController>& page) {
  // Without a navigation controller the page is dropped and nothing opens.
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
