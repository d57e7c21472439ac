/*
 * Fills a reusable row from one option, setting text and mark each time.
 */
#include "Clinic/PhoneDoctorFeeTableViewCell.h"

#include "Clinic/PhoneDoctorFeeModel.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

void PhoneDoctorFeeTableViewCell::loadData(const PhoneDoctorFeeModel& option) {
  nameLabel()->setText(option.text());
  selectedImageView()->setHidden(!option.selected);
}
