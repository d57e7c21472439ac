/*
 * Shows a short notice above a single button, and pressing the button pushes a doctor
 * certification form with this page as its delegate. When that form reports back through
 * certifyViewController, the result goes straight to the block given to setResumeBlock, so the
 * page keeps no result of its own. The views are laid out in viewDidLoad from the root view's
 * width.
 */
#include "Account/StudentCertifyDoctorViewController.h"

#include "Account/AccountTexts.h"
#include "Account/CertifyViewController.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

namespace studentCertifyDoctorTexts = AccountTexts::StudentCertifyDoctor;

constexpr const char* kStuContinueDocCertify = "stuContinueDocCertify";

constexpr double kMargin = 16;
constexpr const char* kAccentColor = "#0dc3ce";

}  // namespace

void StudentCertifyDoctorViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(studentCertifyDoctorTexts::kTitle);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().size.width;

  auto notice = ui::Label::create({kMargin, 60, width - 2 * kMargin, 44});
  notice->setText(studentCertifyDoctorTexts::kNoticeText);
  notice->setNumberOfLines(0);
  notice->setTextAlignment(ui::TextAlignment::Center);
  notice->setFont(ui::Font::systemFont(15));
  notice->setTextColor(ui::Color::darkGrayColor());
  root->addSubview(notice);

  continueButton_ = ui::Button::create(ui::Button::Type::Custom, {kMargin, 130, width - 2 * kMargin, 44});
  continueButton_->setTitle(studentCertifyDoctorTexts::kContinueTitle, ui::Control::Normal);
  continueButton_->setTitleColor(ui::Color::whiteColor(), ui::Control::Normal);
  // The hex lookup may give no colour; grey then keeps the white title readable on the button.
  continueButton_->setBackgroundColor(
      UIColorExtension::colorWithHexString(kAccentColor).value_or(ui::Color::grayColor()));
  continueButton_->addTarget(selfAs<StudentCertifyDoctorViewController>(),
                             &StudentCertifyDoctorViewController::continueCertifyAction, ui::Control::TouchUpInside);
  root->addSubview(continueButton_);
}

void StudentCertifyDoctorViewController::continueCertifyAction() {
  auto certify = std::make_shared<CertifyViewController>();
  certify->setHospitalFlag(kStuContinueDocCertify);
  // The form gets only a weak pointer, so it does not keep this page alive. It is set before the
  // push, so the form has its delegate by the time it appears.
  certify->setDelegate(std::weak_ptr<CertifyViewControllerDelegate>(selfAs<StudentCertifyDoctorViewController>()));
  if (auto navigation = navigationController()) navigation->pushViewController(certify, true);
}

void StudentCertifyDoctorViewController::certifyViewController(CertifyViewController&, bool success) {
  // The block is optional; without one the result is dropped.
  if (resumeBlock_) resumeBlock_(success);
}
