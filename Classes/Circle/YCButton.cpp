/*
 * Places a button's icon above its title by overriding the two rect methods of ui::Button. Buttons
 * should come from create, which also sets the font, the centring and the icon's scaling; the
 * constructor sets none of these.
 */
#include "Circle/YCButton.h"

#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
constexpr double kIconSide = 22;
constexpr double kIconTop = 8;
constexpr double kTitleTop = 28;
constexpr double kTitleHeight = 30;
constexpr double kFontSize = 14;
}  // namespace

std::shared_ptr<YCButton> YCButton::create(ui::Rect frame) {
  auto button = std::make_shared<YCButton>(frame);
  button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
  button->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
  button->imageView()->setContentMode(ui::ContentMode::ScaleToFill);
  return button;
}

YCButton::YCButton(ui::Rect frame) : ui::Button(ui::Button::Type::Custom, frame) {}

ui::Rect YCButton::titleRectForContentRect(const ui::Rect& contentRect) const {
  return {0, kTitleTop, contentRect.width(), kTitleHeight};
}

ui::Rect YCButton::imageRectForContentRect(const ui::Rect& contentRect) const {
  // Half the width less half the icon: in a button 80 wide, x is 40 - 11 = 29.
  return {contentRect.width() / 2 - kIconSide / 2, kIconTop, kIconSide, kIconSide};
}
