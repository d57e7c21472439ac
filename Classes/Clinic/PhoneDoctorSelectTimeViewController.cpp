/*
 * Edits one slot: a stored slot text is taken apart into the two hour labels and the patient
 * field, and saving checks the three inputs and joins them into a new slot text. Weekday and
 * period are not editable here, so the opener sets them before the page shows. Reading and writing
 * use the same five-field order, which slotFields also relies on.
 */
#include "Clinic/PhoneDoctorSelectTimeViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/PhoneDoctorTimeCollectionViewCell.h"
#include "Tool/NSStringExtension.h"
#include "Tool/ScreenMessage.h"
#include "base/Text.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

namespace {

namespace phoneTimeTexts = ClinicTexts::PhoneTime;

constexpr double kMargin = 15;
constexpr double kFieldTop = 148;
constexpr double kFieldHeight = 40;

const std::vector<std::string> kPeriodHours[] = {
    {"8时", "9时", "10时", "11时"},
    {"11时", "12时", "13时", "14时"},
    {"14时", "15时", "16时", "17时", "18时"},
    {"18时", "19时", "20时", "21时", "22时", "23时"},
};

// Works on bytes, so a full-width digit fails as surely as a letter: "12" passes, "12345" is too
// long and "1,2" holds a comma.
bool isPatientCount(const std::string& text) {
  if (text.empty() || text.size() > PhoneDoctorSelectTimeViewController::kMaxPatientDigits) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// Neighbouring lists share their border hour, so a slot can end at the hour where the next period
// starts. Type 2 reads entry 1, "11时" to "14时"; 0 or 4 reads the last entry.
std::vector<std::string> PhoneDoctorSelectTimeViewController::periodHours(std::int32_t type) {
  if (type < 1 || type > 3) return kPeriodHours[3];
  return kPeriodHours[type - 1];
}

void PhoneDoctorSelectTimeViewController::viewDidLoad() {
  // Created before the base class loads, because showTime writes into this field and would meet a
  // null pointer if the base called it while loading. The width stays 0 until the view can be
  // measured below.
  numberLabel_ = ui::TextField::create({kMargin, kFieldTop, 0, kFieldHeight});
  SelectTimeViewController::viewDidLoad();
  numberLabel_->setFrame({kMargin, kFieldTop, view()->bounds().width() - 2 * kMargin, kFieldHeight});
  numberLabel_->setPlaceholder(phoneTimeTexts::kPatientsPlaceholder);
  numberLabel_->setKeyboardType(ui::KeyboardType::NumberPad);
  numberLabel_->setFont(ui::Font::systemFont(15));
  view()->addSubview(numberLabel_);
}

// Fills the inputs from "1_1_8_10_5" as 8, 10 and 5; the first two fields are ignored, since week
// and type come from their setters. An empty or misshaped text changes nothing.
void PhoneDoctorSelectTimeViewController::showTime() {
  if (time().empty()) return;
  const auto parts = PhoneDoctorTimeCollectionViewCell::slotFields(time());
  if (parts.empty()) return;
  firstTimeLabel()->setText(parts[2] + phoneTimeTexts::kHour);
  endTimeLabel()->setText(parts[3] + phoneTimeTexts::kHour);
  numberLabel_->setText(parts[4]);
}

void PhoneDoctorSelectTimeViewController::RightDown() {
  const std::string begin = firstTimeLabel()->text();
  const std::string end = endTimeLabel()->text();
  const std::string patients = NSStringExtension::trim(numberLabel_->text());
  // The count goes into the slot text, so only digits may: a "," or "_" would forge another
  // slot.
  if (begin.empty() || end.empty() || !isPatientCount(patients)) {
    ScreenMessage::showMessage(phoneTimeTexts::kNotFilled);
    return;
  }
  // Compared as numbers, because as texts "8时" would sort after "10时".
  const int beginHour = hourOf(begin);
  const int endHour = hourOf(end);
  if (beginHour >= endHour) {
    ScreenMessage::showMessage(ClinicTexts::Times::kBeginNotBeforeEnd);
    return;
  }
  // Week 3, type 2, hours 11 to 13 and 20 patients give "3_2_11_13_20".
  if (backStr())
    backStr()(std::to_string(week_) + "_" + std::to_string(type()) + "_" + std::to_string(beginHour) + "_" +
              std::to_string(endHour) + "_" + patients);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
