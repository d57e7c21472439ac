/*
 * Lays out a share-sheet button with its picture above its title, both worked out from the
 * button's own bounds. The constructor sets fonts and colours; the two rectangle overrides supply
 * the geometry.
 */
#include "News/ShareButtom.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
constexpr double kIconTop = 10;
constexpr double kIconShare = 0.6;
constexpr double kTitleFont = 11;
}  // namespace

std::shared_ptr<ShareButtom> ShareButtom::create(ui::Rect frame) { return std::make_shared<ShareButtom>(frame); }

ShareButtom::ShareButtom(ui::Rect frame) : ui::Button(Type::Custom, frame) {
  imageView()->setContentMode(ui::ContentMode::Center);
  titleLabel()->setTextAlignment(ui::TextAlignment::Center);
  titleLabel()->setFont(ui::Font::systemFont(kTitleFont));
  setTitleColor(UIColorExtension::colorWithHexString("#909093"));
  setTitleColor(UIColorExtension::colorWithHexString("0dc4cd"), Selected);
}

// The icon is centred in this box, not scaled to it: in a cell 80 high the box runs from 10 to 58,
// which puts the icon's middle at 34.
ui::Rect ShareButtom::imageRectForContentRect(const ui::Rect&) const {
  const ui::Rect bounds = this->bounds();
  return {0, kIconTop, bounds.width(), bounds.height() * kIconShare};
}

ui::Rect ShareButtom::titleRectForContentRect(const ui::Rect&) const {
  const ui::Rect bounds = this->bounds();
  return {0, bounds.height() * kIconShare, bounds.width(), bounds.height() * (1 - kIconShare)};
}
