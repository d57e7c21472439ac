/*
 * Shows one course entry as three stacked labels: time, text and picture marker. loadData fills
 * them and keeps the height of the text line in the constraint's constant; layoutSubviews reads
 * that constant back to place the labels, so it is the state the two share. The static heightFor
 * gives the row height to tables, and loadData sets the cell's own frame from the same function so
 * that both agree.
 */
#include "Patients/CourseRecordTableViewCell.h"

#include "Patients/PatientsTexts.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/TableView.h"

namespace {
constexpr double kMargin = 10;
constexpr double kLineHeight = 18;
}  // namespace

std::shared_ptr<CourseRecordTableViewCell> CourseRecordTableViewCell::cellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<CourseRecordTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<CourseRecordTableViewCell>();
}

CourseRecordTableViewCell::CourseRecordTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  timeLabel_ = ui::Label::create();
  timeLabel_->setFont(ui::Font::systemFont(12));
  timeLabel_->setTextColor(ui::Color::grayColor());
  contentLabel_ = ui::Label::create();
  contentLabel_->setFont(ui::Font::systemFont(14));
  imageLabel_ = ui::Label::create();
  imageLabel_->setFont(ui::Font::systemFont(13));
  imageLabel_->setTextColor(ui::Color::grayColor());
  contentView()->addSubview(timeLabel_);
  contentView()->addSubview(contentLabel_);
  contentView()->addSubview(imageLabel_);
  contentLabelHighLayout_ = ui::LayoutConstraint::create(contentView(), kContentHeight);
}

// Text alone fits the short row, as its line ends at 8 + 18 + 21 = 47 of 57 points. With pictures
// as well the marker ends at 47 + 18 = 65, which needs the tall row.
double CourseRecordTableViewCell::heightFor(const MedicalRecordDetailListInfo& entry) {
  return !entry.content.empty() && !entry.imgs.empty() ? kTallHeight : kShortHeight;
}

void CourseRecordTableViewCell::loadData(const MedicalRecordDetailListInfo& entry) {
  timeLabel_->setText(entry.addtime);
  contentLabel_->setText(entry.content);
  // Set in both cases, because a reused cell still carries the height of the entry it showed
  // before.
  contentLabelHighLayout_->setConstant(entry.content.empty() ? 0 : kContentHeight);
  imageLabel_->setText(entry.imgs.empty() ? std::string() : std::string(PatientsTexts::RecordInfo::kPicture));
  ui::Rect frame = this->frame();
  setFrame({frame.x(), frame.y(), frame.width(), heightFor(entry)});
  layoutIfNeeded();
}

void CourseRecordTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width() - 2 * kMargin;
  timeLabel_->setFrame({kMargin, 8, width, kLineHeight});
  // At 0 the marker moves up to y = 26, directly under the time.
  const double contentHeight = contentLabelHighLayout_->constant();
  contentLabel_->setFrame({kMargin, 8 + kLineHeight, width, contentHeight});
  contentLabel_->setHidden(contentHeight == 0);
  imageLabel_->setFrame({kMargin, 8 + kLineHeight + contentHeight, width, kLineHeight});
}
