#include "Mine/BuyScoreCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr const char* kReuseIdentifier = "BuyScoreCell";
constexpr double kMargin = 16;
constexpr double kTitleWidth = 90;
}  // namespace

std::shared_ptr<BuyScoreCell> BuyScoreCell::cellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<BuyScoreCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  auto cell = std::make_shared<BuyScoreCell>();
  cell->setSelectionStyle(SelectionStyle::None);
  return cell;
}

BuyScoreCell::BuyScoreCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  lbTitle_ = ui::Label::create();
  lbTitle_->setFont(ui::Font::systemFont(16));
  lbTitle_->setTextColor(UIColorExtension::colorWithHexString("#888888").value_or(ui::Color::grayColor()));
  lbScore_ = ui::Label::create();
  lbScore_->setFont(ui::Font::systemFont(16));
  lbScore_->setTextColor(UIColorExtension::colorWithHexString("#222222").value_or(ui::Color::blackColor()));
  contentView()->addSubview(lbTitle_);
  contentView()->addSubview(lbScore_);
}

void BuyScoreCell::setScoreModel(const ScoreModel& model) {
  lbTitle_->setText(model.title);
  lbScore_->setText(model.count);
}

void BuyScoreCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect area = contentView()->bounds();
  lbTitle_->setFrame({kMargin, 0, kTitleWidth, area.height()});
  lbScore_->setFrame({kMargin + kTitleWidth, 0, area.width() - 2 * kMargin - kTitleWidth, area.height()});
}
