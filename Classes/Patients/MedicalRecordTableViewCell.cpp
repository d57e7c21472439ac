/*
 * Builds a row of three labels and fills it from one record. The constructor creates the labels
 * without frames, loadData sets their texts and layoutSubviews places them by the width of the
 * content view. loadData writes all three labels on each call, so a reused cell keeps no text of
 * its earlier record.
 */
#include "Patients/MedicalRecordTableViewCell.h"

#include "Patients/PatientsTexts.h"
#include "Tool/NSDateCommon.h"
#include "base/Text.h"
#include "base/Value.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

namespace recordsTexts = PatientsTexts::Records;

constexpr double kMargin = 10;
constexpr double kTimeWidth = 130;

}  // namespace

std::shared_ptr<MedicalRecordTableViewCell> MedicalRecordTableViewCell::cellWithTableView(ui::TableView& tableView) {
  // The cast gives null both when the table has no cell to spare and when the cell is of another
  // class; either way a new one is made.
  if (auto cell = std::dynamic_pointer_cast<MedicalRecordTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<MedicalRecordTableViewCell>();
}

MedicalRecordTableViewCell::MedicalRecordTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  nameLabel_ = ui::Label::create();
  nameLabel_->setFont(ui::Font::systemFont(15));
  contentLabel_ = ui::Label::create();
  contentLabel_->setFont(ui::Font::systemFont(13));
  contentLabel_->setTextColor(ui::Color::grayColor());
  timeLabel_ = ui::Label::create();
  timeLabel_->setFont(ui::Font::systemFont(12));
  timeLabel_->setTextColor(ui::Color::grayColor());
  contentView()->addSubview(nameLabel_);
  contentView()->addSubview(contentLabel_);
  contentView()->addSubview(timeLabel_);
}

// With 19 letters and then an emoji of two units, the cut at 20 would fall inside the emoji, so
// only the 19 letters are shown.
std::string MedicalRecordTableViewCell::contentText(const std::string& content) {
  // utf16Substr moves a cut inside a surrogate pair back before it: an emoji is never halved.
  return base::text::utf16Substr(content, 0, recordsTexts::kContentUnits);
}

std::string MedicalRecordTableViewCell::timeText(const std::string& updatetime) {
  // The text is read as whole seconds: "86400" is one day after the start of 1970.
  return NSDateCommon::stringWithDateFormat(base::Date(static_cast<double>(base::integerValue(updatetime))),
                                            recordsTexts::kTimeFormat);
}

void MedicalRecordTableViewCell::loadData(const MedicalRecordListModel& model) {
  nameLabel_->setText(model.realname);
  contentLabel_->setText(contentText(model.content));
  timeLabel_->setText(timeText(model.updatetime));
}

void MedicalRecordTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  // In a width of 320 the name runs from 10 to 170 and the time from 180 to 310, so a long name
  // never reaches the time.
  nameLabel_->setFrame({kMargin, 8, width - 3 * kMargin - kTimeWidth, 22});
  timeLabel_->setFrame({width - kMargin - kTimeWidth, 8, kTimeWidth, 22});
  contentLabel_->setFrame({kMargin, 32, width - 2 * kMargin, 20});
}
