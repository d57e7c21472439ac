/*
 * Shows the refusal text with a button under it, and decides what the button does by the stored
 * index. The opener sets the index; it is read at the tap, not while the view loads. One service
 * leads on to a new application page, two others only bring up a message with a phone number.
 */
#include "Clinic/MyClinicFailedViewController.h"

#include "Clinic/ClinicStack.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/FamilyDoctorApplyForViewController.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ServicePhones.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

namespace statusTexts = ClinicTexts::Status;
namespace service = ClinicTexts::Service;

constexpr double kTextTop = 120;
constexpr double kButtonWidth = 200;
constexpr double kButtonHeight = 40;

}  // namespace

void MyClinicFailedViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  setTitle(statusTexts::kRefusedTitle);
  const double width = view()->bounds().width();
  auto text = ui::Label::create({0, kTextTop, width, 24});
  text->setTextAlignment(ui::TextAlignment::Center);
  text->setFont(ui::Font::systemFont(16));
  text->setText(statusTexts::kRefusedText);
  view()->addSubview(text);
  // The button is centred by its fixed width: in a view 375 wide it starts at (375 - 200) / 2 =
  // 87.5, 60 points below the top of the text.
  auto again = ui::Button::create(ui::Button::Type::Custom,
                                  {(width - kButtonWidth) / 2, kTextTop + 60, kButtonWidth, kButtonHeight});
  again->setTitle(statusTexts::kApplyAgain);
  again->setBackgroundColor(ui::Color::rgb255(13, 196, 205));
  again->setTitleColor(ui::Color::whiteColor());
  again->addTarget(selfAs<MyClinicFailedViewController>(), &MyClinicFailedViewController::onclickAgainApplyForButton,
                   ui::Control::TouchUpInside);
  view()->addSubview(again);
}

void MyClinicFailedViewController::comeBack() { ClinicStack::popToSecond(*this); }

// An index of 0, the value before setIndex is called, falls to the default case and the tap does
// nothing. The two message cases differ only in the number placed between the same opening and
// closing words.
void MyClinicFailedViewController::onclickAgainApplyForButton() {
  switch (index_) {
    case kReservation:
      return showMessage(service::kRefused + ServicePhones::administrator() + service::kRefusedHours);
    case kPhoneDoctor:
      return showMessage(service::kRefused + ServicePhones::phoneDoctorService() + service::kRefusedHours);
    case kFamilyDoctor:
      // Outside a navigation stack there is nothing to push onto, so the tap is ignored.
      if (auto navigation = navigationController())
        navigation->pushViewController(AllocDeallocViewController::create<FamilyDoctorApplyForViewController>(), true);
      return;
    default: return;
  }
}

void MyClinicFailedViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }
