#include "Mine/IconCell.h"

#include <algorithm>

#include "Mine/MineViewController.h"
#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

constexpr const char* kReuseIdentifier = "NoneCell";
constexpr const char* kArrowImage = "more_arrow";
constexpr const char* kHotImage = "hot_icon";

constexpr double kMargin = 15;
constexpr double kIconSide = 22;
constexpr double kGap = 10;
constexpr double kTitleWidth = 120;
constexpr double kHotSide = 16;
constexpr double kArrowWidth = 8;
constexpr double kArrowHeight = 13;

}  // namespace

std::shared_ptr<IconCell> IconCell::noneCellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<IconCell>(tableView.dequeueReusableCell(kReuseIdentifier))) return cell;
  return std::make_shared<IconCell>();
}

IconCell::IconCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  icon_ = ui::ImageView::create();
  title_ = ui::Label::create();
  title_->setFont(ui::Font::systemFont(15));
  title_->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  accessTitle_ = ui::Label::create();
  accessTitle_->setFont(ui::Font::systemFont(14));
  accessTitle_->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  accessTitle_->setTextAlignment(ui::TextAlignment::Right);
  accessTitle_->setHidden(true);
  hotIconImageView_ = ui::ImageView::create(ui::Image::named(kHotImage));
  hotIconImageView_->setHidden(true);
  arrow_ = ui::ImageView::create(ui::Image::named(kArrowImage));
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{icon_, title_, accessTitle_,
                                                                          hotIconImageView_, arrow_})
    contentView()->addSubview(view);
  layoutSubviews();
}

void IconCell::setMineModel(const MineModel& model) {
  title_->setText(model.title);
  icon_->setImage(ui::Image::named(model.iconName));
}

void IconCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect area = contentView()->bounds();
  const double height = area.height();
  icon_->setFrame({kMargin, (height - kIconSide) / 2, kIconSide, kIconSide});
  const double titleLeft = kMargin + kIconSide + kGap;
  title_->setFrame({titleLeft, 0, kTitleWidth, height});
  hotIconImageView_->setFrame({titleLeft + kTitleWidth, (height - kHotSide) / 2, kHotSide, kHotSide});
  const double arrowLeft = area.width() - kMargin - kArrowWidth;
  arrow_->setFrame({arrowLeft, (height - kArrowHeight) / 2, kArrowWidth, kArrowHeight});
  const double statusLeft = titleLeft + kTitleWidth + kGap;
  accessTitle_->setFrame({statusLeft, 0, std::max(0.0, arrowLeft - kGap - statusLeft), height});
}
