/*
 * Shows three telephone fields filled from the values the opener set, and hands their trimmed
 * texts back on saving. The values are copied into the fields once, when the page loads, so the
 * setters have to run before that. The same loading code serves the editable and the read-only
 * page; the mode decides whether there is a save button and whether the fields take input.
 */
#include "Clinic/PhoneDoctorSetServiceCallViewController.h"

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

namespace phoneApplyTexts = ClinicTexts::PhoneApply;

constexpr double kMargin = 15;
constexpr double kFieldHeight = 44;
constexpr double kGap = 10;

}  // namespace

void PhoneDoctorSetServiceCallViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::white(0.95));
  setTitle(phoneApplyTexts::kRows[0]);
  const bool readOnly = whereIndex_ == kReadOnly;
  // Read-only, the page gets no save button, so RightDown has no control here that would call it,
  // and no keyboard handling, as no field can be edited.
  if (!readOnly) {
    auto save = ScreenButtons::barPictureButton(ClinicTexts::Times::kSaveImage);
    save->addTarget(selfAs<PhoneDoctorSetServiceCallViewController>(), &PhoneDoctorSetServiceCallViewController::RightDown,
                    ui::Control::TouchDown);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));
    UIViewControllerDismissKeyboard::setupForDismissKeyboard(*this);
  }
  const double width = view()->bounds().width() - 2 * kMargin;
  // Values, fields and placeholders are paired by index, so all three must keep the order normal,
  // first standby, second standby.
  const std::string* values[] = {&phone_, &phone1_, &phone2_};
  std::shared_ptr<ui::TextField>* fields[] = {&normalPhoneTextField_, &standbyOneTextField_, &standbyTwoTextField_};
  for (int i = 0; i < 3; ++i) {
    // Each field starts one height and one gap below the last: tops at 10, 64 and 118.
    auto field = ui::TextField::create({kMargin, kGap + i * (kFieldHeight + kGap), width, kFieldHeight});
    field->setBackgroundColor(ui::Color::whiteColor());
    field->setFont(ui::Font::systemFont(15));
    field->setKeyboardType(ui::KeyboardType::PhonePad);
    field->setPlaceholder(phoneApplyTexts::kPhonePlaceholders[i]);
    field->setText(*values[i]);
    field->setEnabled(!readOnly);
    field->setUserInteractionEnabled(!readOnly);
    view()->addSubview(field);
    *fields[i] = field;
  }
}

// The receiver tells the numbers apart by position alone, so an empty field still takes its place
// in the list. The callback runs before the page is popped.
void PhoneDoctorSetServiceCallViewController::RightDown() {
  if (backPhoneArray_)
    backPhoneArray_({NSStringExtension::trim(normalPhoneTextField_->text()),
                     NSStringExtension::trim(standbyOneTextField_->text()),
                     NSStringExtension::trim(standbyTwoTextField_->text())});
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
