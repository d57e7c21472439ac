/*
 * Lays out three stacked labels by hand and fills them from one job, keeping that job so the row
 * can be asked for it later.
 */
#include "Jobs/ResultEmployCell.h"

#include <algorithm>
#include <utility>

#include "Jobs/JobsTexts.h"
#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr double kMargin = 15;
constexpr double kLineHeight = 20;
constexpr double kTop = 8;

ui::Color hexColor(const char* hex) { return UIColorExtension::colorWithHexString(hex).value_or(ui::Color::grayColor()); }
}  // namespace

std::shared_ptr<ResultEmployCell> ResultEmployCell::dequeued(ui::TableView& tableView) {
  // The cast also gives null for a pooled cell of another class, so the caller creates a new row
  // in both cases.
  return std::dynamic_pointer_cast<ResultEmployCell>(tableView.dequeueReusableCell(kReuseIdentifier));
}

ResultEmployCell::ResultEmployCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  lbTitle_ = ui::Label::create();
  lbTitle_->setFont(ui::Font::systemFont(16));
  lbCompany_ = ui::Label::create();
  lbCompany_->setFont(ui::Font::systemFont(14));
  lbCompany_->setTextColor(hexColor("#666666"));
  lbDate_ = ui::Label::create();
  lbDate_->setFont(ui::Font::systemFont(12));
  lbDate_->setTextColor(hexColor("#999999"));
  contentView()->addSubview(lbTitle_);
  contentView()->addSubview(lbCompany_);
  contentView()->addSubview(lbDate_);
  // Gives the labels frames before the table's first layout pass.
  layoutSubviews();
}

void ResultEmployCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  // Clamped so a content view narrower than the two margins gives 0, not a negative width. The
  // lines start at 8, 30 and 52 and end at 72, leaving 8 of the row's 80 points.
  const double width = std::max(0.0, contentView()->bounds().width() - 2 * kMargin);
  lbTitle_->setFrame({kMargin, kTop, width, kLineHeight});
  lbCompany_->setFrame({kMargin, kTop + kLineHeight + 2, width, kLineHeight});
  lbDate_->setFrame({kMargin, kTop + 2 * (kLineHeight + 2), width, kLineHeight});
}

void ResultEmployCell::setModel(EmployHomeModel model) {
  // The labels read from model_ because the parameter has been moved from.
  model_ = std::move(model);
  lbTitle_->setText(model_.jobVacancy);
  lbCompany_->setText(model_.jobHospital);
  std::string date = JobsTexts::HighSearch::kPublished;
  date += model_.jobPublishTime;
  lbDate_->setText(date);
}
