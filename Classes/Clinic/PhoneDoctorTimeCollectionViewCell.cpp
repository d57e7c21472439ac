/*
 * Splits a slot text into its fields and shows the hours above the number of patients. The split
 * is static, so the slot editor reads the same format through the same code.
 */
#include "Clinic/PhoneDoctorTimeCollectionViewCell.h"

#include <vector>

#include "Clinic/ClinicTexts.h"
#include "base/Text.h"
#include "ui/Label.h"

namespace phoneTimeTexts = ClinicTexts::PhoneTime;

PhoneDoctorTimeCollectionViewCell::PhoneDoctorTimeCollectionViewCell(ui::Rect frame) : TimeGridCell(frame) {
  numberLabel_ = ui::Label::create();
  numberLabel_->setFont(ui::Font::systemFont(12));
  numberLabel_->setTextAlignment(ui::TextAlignment::Center);
  contentView()->addSubview(numberLabel_);
}

// Cuts at each "_" and takes the rest as the last field, so "1_1_8_10_5" gives 1, 1, 8, 10, 5.
// Only the number of fields is checked: "1_1_8_10_" still has five, the last one empty.
std::vector<std::string> PhoneDoctorTimeCollectionViewCell::slotFields(const std::string& slot) {
  constexpr std::size_t kFields = 5;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (!slot.empty()) {
    const std::size_t end = slot.find('_', start);
    parts.push_back(slot.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (parts.size() != kFields) parts.clear();
  return parts;
}

void PhoneDoctorTimeCollectionViewCell::loadData(const std::string& slot) {
  const auto parts = slotFields(slot);
  // Cells are reused, so both labels must be cleared or an empty slot would show the texts of an
  // earlier one.
  if (parts.empty()) {
    timeLabel()->setText("");
    numberLabel_->setText("");
    return;
  }
  timeLabel()->setText(parts[2] + phoneTimeTexts::kHourRange + parts[3] + phoneTimeTexts::kHour);
  numberLabel_->setText(parts[4] + phoneTimeTexts::kPeople);
}

void PhoneDoctorTimeCollectionViewCell::layoutSubviews() {
  // The base lays out first, so that the halves set below are the frames that stay.
  TimeGridCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  timeLabel()->setFrame({0, 0, bounds.width(), bounds.height() / 2});
  numberLabel_->setFrame({0, bounds.height() / 2, bounds.width(), bounds.height() / 2});
}
