/*
 * Fills and lays out one tab button. The constructor fixes the font, the alignment and a title
 * colour for each state; setItem() then copies the item's pictures and title into those states,
 * and the two rect overrides split the height between picture and title by kImageRatio.
 */
#include "Shell/ZVTabBarButton.h"

#include "Tool/UIColorExtension.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TabBarItem.h"

namespace {

// The share of the button's height the picture takes, above the title.
constexpr double kImageRatio = 0.6;
constexpr double kImageTop = 3;

}  // namespace

std::shared_ptr<ZVTabBarButton> ZVTabBarButton::create(ui::Rect frame) {
  return std::make_shared<ZVTabBarButton>(frame);
}

ZVTabBarButton::ZVTabBarButton(ui::Rect frame) : ui::Button(Type::Custom, frame) {
  imageView()->setContentMode(ui::ContentMode::Center);
  titleLabel()->setTextAlignment(ui::TextAlignment::Center);
  titleLabel()->setFont(ui::Font::systemFont(10));
  setTitleColor(UIColorExtension::colorWithHexString("#909093"), Normal);
  setTitleColor(UIColorExtension::colorWithHexString("0dc4cd"), Selected);
}

void ZVTabBarButton::setItem(std::shared_ptr<ui::TabBarItem> item) {
  item_ = std::move(item);
  // A null item is stored, but the pictures and title set before it stay on the button.
  if (!item_) return;
  setImage(item_->image(), Normal);
  setImage(item_->selectedImage(), Selected);
  setTitle(item_->title(), Normal);
}

void ZVTabBarButton::setHighlighted(bool) {}

ui::Rect ZVTabBarButton::imageRectForContentRect(const ui::Rect& contentRect) const {
  return {0, kImageTop, contentRect.size.width, contentRect.size.height * kImageRatio};
}

ui::Rect ZVTabBarButton::titleRectForContentRect(const ui::Rect& contentRect) const {
  // With a height of 50 the title starts at 30 and gets the remaining 20.
  const double top = contentRect.size.height * kImageRatio;
  return {0, top, contentRect.size.width, contentRect.size.height - top};
}
