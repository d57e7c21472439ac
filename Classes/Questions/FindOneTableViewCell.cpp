/*
 * Shows a tool as a small picture on the left, its name beside it and a disclosure arrow. loadData
 * fills the row and layoutSubviews places both parts from the current content size.
 */
#include "Questions/FindOneTableViewCell.h"

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr double kMargin = 16;
constexpr double kImageSide = 24;
constexpr double kGap = 12;

}  // namespace

FindOneTableViewCell::FindOneTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setAccessoryType(AccessoryType::DisclosureIndicator);
  toolImageView_ = ui::ImageView::create();
  contentView()->addSubview(toolImageView_);
  toolNameLabel_ = ui::Label::create();
  toolNameLabel_->setFont(ui::Font::systemFont(15));
  contentView()->addSubview(toolNameLabel_);
}

// Name and picture are both replaced, so a reused row keeps nothing of its former tool.
void FindOneTableViewCell::loadData(const ToolModel& tool) {
  toolNameLabel_->setText(tool.toolName);
  toolImageView_->setImage(ui::Image::named(tool.toolImage));
}

void FindOneTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect content = contentView()->bounds();
  toolImageView_->setFrame({kMargin, (content.height() - kImageSide) / 2, kImageSide, kImageSide});
  // The name starts at 52 (16 + 24 + 12); in a content 320 wide it gets 252 points and ends 16
  // before the edge.
  const double textX = kMargin + kImageSide + kGap;
  toolNameLabel_->setFrame({textX, 0, content.width() - textX - kMargin, content.height()});
}
