/*
 * Builds, fills and lays out the rows for collected and for delivered jobs. A screen calls
 * cellWithTableView to get a reused or new cell, then loadData to put a job in it; the frames are
 * set later, in layoutSubviews. The collected row extends the job list's row and shares one of its
 * lines, while the delivered row sets out all its labels itself.
 */
#include "Jobs/MyJobsCells.h"

#include "Jobs/JobsTexts.h"
#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

constexpr double kInset = 10;
constexpr double kLineHeight = 20;
constexpr double kStateWidth = 60;

// A colour string that cannot be parsed falls back to black, so the text stays visible.
std::shared_ptr<ui::Label> label(double size, const char* colour) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(UIColorExtension::colorWithHexString(colour).value_or(ui::Color::blackColor()));
  return label;
}

}  // namespace

std::shared_ptr<EmployMySaveTableViewCell> EmployMySaveTableViewCell::cellWithTableView(ui::TableView& tableView) {
  // An empty queue and a cell of another type both give null here, and a new cell is made instead.
  if (auto cell = std::dynamic_pointer_cast<EmployMySaveTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<EmployMySaveTableViewCell>();
}

// The base is given this class's identifier, so that the cell goes back to the queue under the
// name cellWithTableView asks for.
EmployMySaveTableViewCell::EmployMySaveTableViewCell() : EmploymentViewTableViewCell(kReuseIdentifier) {
  saveTimeLabel_ = label(12, "#999999");
  saveTimeLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(saveTimeLabel_);
}

void EmployMySaveTableViewCell::loadData(const EmployHomeModel& model) {
  EmploymentViewTableViewCell::loadData(model);
  saveTimeLabel_->setText(std::string(JobsTexts::kSavedOn) + model.saveTime);
}

void EmployMySaveTableViewCell::layoutSubviews() {
  EmploymentViewTableViewCell::layoutSubviews();
  // The publication date takes the left half of its line, the collection date the right.
  ui::Rect publish = publishLabel()->frame();
  // The base layout has to run first, because the halving starts from the frame it sets; halving
  // an already halved frame would shrink the label at each pass. With x 10 and width 300, the
  // publication date gets 10 to 160 and the collection date 160 to 310.
  const double half = publish.width() / 2;
  publishLabel()->setFrame({publish.x(), publish.y(), half, publish.height()});
  saveTimeLabel_->setFrame({publish.x() + half, publish.y(), half, publish.height()});
}

std::shared_ptr<SendResumeTableViewCell> SendResumeTableViewCell::cellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<SendResumeTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<SendResumeTableViewCell>();
}

SendResumeTableViewCell::SendResumeTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  titleLabel_ = label(15, "#333333");
  contentView()->addSubview(titleLabel_);
  hospitalLable_ = label(13, "#666666");
  contentView()->addSubview(hospitalLable_);
  timeLabel_ = label(12, "#999999");
  contentView()->addSubview(timeLabel_);
  deliveryStateLabel_ = label(13, "#0dc3ce");
  deliveryStateLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(deliveryStateLabel_);
}

// The delivery state is not filled in here but through deliveryStateLabel(); until that is done, a
// reused cell keeps the text of its former job.
void SendResumeTableViewCell::loadData(const EmployHomeModel& model) {
  titleLabel_->setText(model.jobVacancy);
  hospitalLable_->setText(model.jobHospital);
  timeLabel_->setText(std::string(JobsTexts::kDeliveredOn) + model.deliverTime);
}

void SendResumeTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // Three insets are taken off: left edge, gap before the state, right edge. In a width of 320 the
  // texts get 320 - 30 - 60 = 230 and end at 240, and the state starts at 250.
  const double width = bounds.width() - 3 * kInset - kStateWidth;
  titleLabel_->setFrame({kInset, kInset, width, kLineHeight});
  hospitalLable_->setFrame({kInset, kInset + kLineHeight, width, kLineHeight});
  timeLabel_->setFrame({kInset, kInset + 2 * kLineHeight, width, kLineHeight});
  // Centred on the height: with 80 points it starts at (80 - 20) / 2 = 30, beside the middle of
  // the three lines, which run from 10 to 70.
  deliveryStateLabel_->setFrame({bounds.width() - kInset - kStateWidth, (bounds.height() - kLineHeight) / 2, kStateWidth,
                                 kLineHeight});
}
