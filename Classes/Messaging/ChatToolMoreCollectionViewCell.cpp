/*
 * Shows one tool and turns a touch on it into a notification. What is seen and what is posted are
 * set apart: loadData fills the picture and texts, while setDict and setPanel supply the text and
 * sender of the notification. Whoever fills a cell makes all three calls, again for each reuse.
 */
#include "Messaging/ChatToolMoreCollectionViewCell.h"

#include "Messaging/MessagingKeys.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
// In an item 100 high the icon spans 20 to 68 and the label 73 to 94.
constexpr double kIconTop = 20;
constexpr double kLabelTop = 73;
constexpr double kLabelHeight = 21;
}  // namespace

std::shared_ptr<ChatToolMoreCollectionViewCell> ChatToolMoreCollectionViewCell::create() {
  auto cell = std::make_shared<ChatToolMoreCollectionViewCell>();
  // The target needs the shared pointer, which does not exist yet inside the constructor.
  cell->btn_->addTarget(cell, &ChatToolMoreCollectionViewCell::onclickButton, ui::Control::TouchUpInside);
  return cell;
}

ChatToolMoreCollectionViewCell::ChatToolMoreCollectionViewCell() {
  iconImageView_ = ui::ImageView::create();
  contentView()->addSubview(iconImageView_);
  iconLabel_ = ui::Label::create();
  iconLabel_->setFont(ui::Font::systemFont(13));
  iconLabel_->setTextColor(ui::Color::darkGrayColor());
  iconLabel_->setTextAlignment(ui::TextAlignment::Center);
  contentView()->addSubview(iconLabel_);
  // Added last, so it lies over the icon and label and takes their touches.
  btn_ = ui::Button::create(ui::Button::Type::Custom);
  contentView()->addSubview(btn_);
}

void ChatToolMoreCollectionViewCell::loadData(const base::Value& item) {
  const std::string icon = base::stringValue(base::member(item, "icon"));
  const std::string text = base::stringValue(base::member(item, "text"));
  // An empty name clears the picture, so a reused cell does not keep its former one.
  iconImageView_->setImage(icon.empty() ? nullptr : ui::Image::named(icon));
  iconLabel_->setText(text);
  btn_->setAccessibilityLabel(text);
}

void ChatToolMoreCollectionViewCell::onclickButton() {
  base::NotificationCenter::defaultCenter().post(
      MessagingKeys::Chat::kMoreViewNotification, panel_,
      {{MessagingKeys::Chat::kMoreViewDataKey, base::stringValue(base::member(dict_, "text"))}});
}

void ChatToolMoreCollectionViewCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  const ui::Rect b = bounds();
  iconImageView_->setFrame({(b.width() - kIconSide) / 2, kIconTop, kIconSide, kIconSide});
  iconLabel_->setFrame({0, kLabelTop, b.width(), kLabelHeight});
  btn_->setFrame(b);
}
