/*
 * Shows one phone field filled from phone_ and passes its text to a callback when the bar button
 * is pressed. The number has to be set before the view loads, since viewDidLoad copies it into the
 * field once. Typing never changes phone_, so the callback is the only way the new text leaves the
 * page.
 */
#include "Clinic/FamilyDoctorSetDeskPhoneViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Tool/NSStringExtension.h"
#include "Tool/ScreenButtons.h"
#include "Tool/UIViewControllerDismissKeyboard.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

namespace {

constexpr double kMargin = 15;
constexpr double kFieldHeight = 44;

}  // namespace

void FamilyDoctorSetDeskPhoneViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::white(0.95));
  setTitle(ClinicTexts::DeskPhone::kTitle);
  auto edit = ScreenButtons::barPictureButton(kEditImage);
  edit->addTarget(selfAs<FamilyDoctorSetDeskPhoneViewController>(), &FamilyDoctorSetDeskPhoneViewController::RightDown,
                  ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(edit));
  UIViewControllerDismissKeyboard::setupForDismissKeyboard(*this);
  phoneTextField_ =
      ui::TextField::create({kMargin, kMargin, view()->bounds().width() - 2 * kMargin, kFieldHeight});
  phoneTextField_->setBackgroundColor(ui::Color::whiteColor());
  phoneTextField_->setFont(ui::Font::systemFont(15));
  phoneTextField_->setKeyboardType(ui::KeyboardType::PhonePad);
  phoneTextField_->setText(phone_);
  view()->addSubview(phoneTextField_);
}

void FamilyDoctorSetDeskPhoneViewController::RightDown() {
  // Surrounding blanks are trimmed but nothing else is checked, so an empty text is handed back
  // too. Without a callback the page just closes.
  if (back_) back_(NSStringExtension::trim(phoneTextField_->text()));
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
