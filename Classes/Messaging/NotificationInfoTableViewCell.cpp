#include "Messaging/NotificationInfoTableViewCell.h"

#include "ui/Label.h"

namespace {

constexpr double kMargin = 16;
constexpr double kStateWidth = 80;

}  // namespace

NotificationInfoTableViewCell::NotificationInfoTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  nameLabel_ = ui::Label::create();
  nameLabel_->setFont(ui::Font::systemFont(15));
  contentView()->addSubview(nameLabel_);
  stateLabel_ = ui::Label::create();
  stateLabel_->setFont(ui::Font::systemFont(14));
  stateLabel_->setTextColor(ui::Color::grayColor());
  stateLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(stateLabel_);
}

void NotificationInfoTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect content = contentView()->bounds();
  nameLabel_->setFrame({kMargin, 0, content.width() - 3 * kMargin - kStateWidth, content.height()});
  stateLabel_->setFrame({content.width() - kMargin - kStateWidth, 0, kStateWidth, content.height()});
}
