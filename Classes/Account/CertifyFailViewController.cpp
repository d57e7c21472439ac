/*
 * Tells a student that certification was refused and offers a button that opens the student form
 * again. The opener supplies an icon and a result block: the icon is shown here and passed to the
 * form, and the form's result travels back through this page to the block.
 */
#include "Account/CertifyFailViewController.h"

#include "Account/AccountTexts.h"
#include "Account/StudentCertifyViewController.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

namespace certifyFailTexts = AccountTexts::CertifyFail;

constexpr const char* kDefaultIcon = "icon_default";
// The doctor certification reached from the form opened here is told where it came from.
constexpr const char* kFailStuToDoctorCer = "failStuToDoctorCer";

constexpr double kMargin = 16;
constexpr double kIconSide = 80;
constexpr const char* kAccentColor = "#0dc3ce";

}  // namespace

void CertifyFailViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(certifyFailTexts::kTitle);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().size.width;

  // Centred by hand: at a width of 320 the icon starts at (320 - 80) / 2 = 120.
  iconView_ = ui::ImageView::create({(width - kIconSide) / 2, 40, kIconSide, kIconSide});
  // The icon is read into the view once, so setIcon has to be called before the view loads. A null
  // or empty icon gives way to the default picture.
  iconView_->setImage(icon_ && !icon_->isEmpty() ? icon_ : ui::Image::named(kDefaultIcon));
  // Half the side as radius turns the square into a circle, and clipping cuts the picture to it.
  iconView_->setCornerRadius(kIconSide / 2);
  iconView_->setClipsToBounds(true);
  root->addSubview(iconView_);

  auto notice = ui::Label::create({kMargin, 140, width - 2 * kMargin, 44});
  notice->setText(certifyFailTexts::kNoticeText);
  notice->setNumberOfLines(0);
  notice->setTextAlignment(ui::TextAlignment::Center);
  notice->setFont(ui::Font::systemFont(15));
  notice->setTextColor(ui::Color::darkGrayColor());
  root->addSubview(notice);

  resetButton_ = ui::Button::create(ui::Button::Type::Custom, {kMargin, 210, width - 2 * kMargin, 44});
  resetButton_->setTitle(certifyFailTexts::kResetTitle, ui::Control::Normal);
  resetButton_->setTitleColor(ui::Color::whiteColor(), ui::Control::Normal);
  resetButton_->setBackgroundColor(UIColorExtension::colorWithHexString(kAccentColor).value_or(ui::Color::grayColor()));
  resetButton_->addTarget(selfAs<CertifyFailViewController>(), &CertifyFailViewController::resetCertificationAction,
                          ui::Control::TouchUpInside);
  root->addSubview(resetButton_);
}

void CertifyFailViewController::resetCertificationAction() {
  auto form = AllocDeallocViewController::create<StudentCertifyViewController>();
  form->setHospitalFlag(kFailStuToDoctorCer);
  form->setIcon(icon_);
  std::weak_ptr<CertifyFailViewController> weak = weakSelf<CertifyFailViewController>();
  // The block is looked up when the result arrives, so one set after the form was opened still
  // counts. The weak pointer drops the result if this page is gone, and the inner test is needed
  // because calling an empty std::function throws.
  form->setResumeBlock([weak](bool success) {
    if (auto page = weak.lock())
      if (page->resumeBlock_) page->resumeBlock_(success);
  });
  if (auto navigation = navigationController()) navigation->pushViewController(form, true);
}
