/*
 * Draws one job offer as a logo with three lines of text beside it: title, employer and publishing
 * time. The constructor builds the views once, loadData fills them for a row, and layoutSubviews
 * places them from the current width, so a cell can be reused for other rows and sizes.
 */
#include "Jobs/EmploymentViewTableViewCell.h"

#include "Jobs/JobsTexts.h"
#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

constexpr double kLogoSide = 60;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

}  // namespace

std::shared_ptr<EmploymentViewTableViewCell> EmploymentViewTableViewCell::cellWithTableView(ui::TableView& tableView) {
  // The cast gives null both when no cell is waiting and when the waiting one is of another type;
  // a new cell is made in either case.
  if (auto cell = std::dynamic_pointer_cast<EmploymentViewTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<EmploymentViewTableViewCell>();
}

EmploymentViewTableViewCell::EmploymentViewTableViewCell() : EmploymentViewTableViewCell(kReuseIdentifier) {}

EmploymentViewTableViewCell::EmploymentViewTableViewCell(const char* reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {
  // The placeholder stands in until loadData names a logo.
  avatarImageView_ = ui::ImageView::create(ui::Image::named(JobsTexts::kLogoPlaceholder));
  contentView()->addSubview(avatarImageView_);
  titleLabel_ = ui::Label::create();
  titleLabel_->setFont(ui::Font::systemFont(15));
  titleLabel_->setTextColor(hex("#333333"));
  contentView()->addSubview(titleLabel_);
  hospitalLabel_ = ui::Label::create();
  hospitalLabel_->setFont(ui::Font::systemFont(13));
  hospitalLabel_->setTextColor(hex("#666666"));
  contentView()->addSubview(hospitalLabel_);
  publishLabel_ = ui::Label::create();
  publishLabel_->setFont(ui::Font::systemFont(12));
  publishLabel_->setTextColor(hex("#999999"));
  contentView()->addSubview(publishLabel_);
}

// Sets the logo and the three texts on every call, because a reused cell still carries those of
// its previous row.
void EmploymentViewTableViewCell::loadData(const EmployHomeModel& model) {
  loader_.setImageWithURL(avatarImageView_, model.jobHospitalImageUrl, ui::Image::named(JobsTexts::kLogoPlaceholder),
                          {kLogoSide, kLogoSide});
  titleLabel_->setText(model.jobVacancy);
  hospitalLabel_->setText(model.jobHospital);
  publishLabel_->setText(std::string(JobsTexts::kPublished) + model.jobPublishTime);
}

void EmploymentViewTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  avatarImageView_->setFrame({kInset, kInset, kLogoSide, kLogoSide});
  // The text begins after the logo and an inset on either side of it, and ends one inset before
  // the right edge. At a width of 375 that leaves 315 minus three insets.
  const double x = 2 * kInset + kLogoSide;
  const double width = bounds.width() - x - kInset;
  titleLabel_->setFrame({x, kInset, width, kLineHeight});
  hospitalLabel_->setFrame({x, kInset + kLineHeight, width, kLineHeight});
  publishLabel_->setFrame({x, kInset + 2 * kLineHeight, width, kLineHeight});
}
