/*
 * Draws one notice as two lines of text, the dates above the reason. The constructor makes the
 * labels once, loadData refills them whenever the cell is reused, and layoutSubviews places them
 * by the current width.
 */
#include "Clinic/StopDiagnosisTableViewCell.h"

#include "Clinic/ClinicTexts.h"
#include "ui/Label.h"

namespace {

namespace stopDiagnosisTexts = ClinicTexts::StopDiagnosis;

constexpr double kMargin = 15;

}  // namespace

StopDiagnosisTableViewCell::StopDiagnosisTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  timeLabel_ = ui::Label::create();
  timeLabel_->setFont(ui::Font::systemFont(14));
  reasonLabel_ = ui::Label::create();
  reasonLabel_->setFont(ui::Font::systemFont(14));
  reasonLabel_->setTextColor(ui::Color::rgb255(102, 102, 102));
  contentView()->addSubview(timeLabel_);
  contentView()->addSubview(reasonLabel_);
}

void StopDiagnosisTableViewCell::loadData(const StopDiagnosisListModel& model) {
  // Both texts are replaced on each call, so nothing of the notice shown before stays in a reused
  // cell.
  timeLabel_->setText(stopDiagnosisTexts::kDates + model.startdate + stopDiagnosisTexts::kDatesBetween + model.enddate);
  reasonLabel_->setText(stopDiagnosisTexts::kReason + model.reason);
}

void StopDiagnosisTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width() - 2 * kMargin;
  timeLabel_->setFrame({kMargin, 8, width, 20});
  // The first line ends at 8 + 20 = 28 and this one runs from 32 to 52, leaving 8 points below it
  // in the 60 of kHeight, the same as above the first.
  reasonLabel_->setFrame({kMargin, 32, width, 20});
}
