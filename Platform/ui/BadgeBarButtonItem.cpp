/*
 * Keeps a small label on a bar button's custom view in step with a value, two colours and a
 * hide-zero flag. Each setter stores its field, then calls refreshBadge, which builds the label
 * once and reapplies everything to it.
 */
#include "ui/BadgeBarButtonItem.h"

#include <algorithm>

#include "ui/Label.h"
#include "ui/TextMeasure.h"
#include "ui/View.h"

namespace ui {

std::shared_ptr<BadgeBarButtonItem> BadgeBarButtonItem::create(std::shared_ptr<View> customView) {
  auto item = std::make_shared<BadgeBarButtonItem>();
  item->setCustomView(std::move(customView));
  return item;
}

void BadgeBarButtonItem::setBadgeValue(std::string value) {
  badgeValue_ = std::move(value);
  refreshBadge();
}

void BadgeBarButtonItem::setBadgeBGColor(Color color) {
  badgeBGColor_ = std::move(color);
  refreshBadge();
}

void BadgeBarButtonItem::setBadgeTextColor(Color color) {
  badgeTextColor_ = std::move(color);
  refreshBadge();
}

void BadgeBarButtonItem::setShouldHideBadgeAtZero(bool hide) {
  hideAtZero_ = hide;
  refreshBadge();
}

bool BadgeBarButtonItem::isBadgeShown() const {
  return badge_ && !badge_->isHidden() && badge_->superview() != nullptr;
}

void BadgeBarButtonItem::refreshBadge() {
  const auto& host = customView();
  // Without a custom view the setters only store their values; the next setter call after one is
  // set applies them all.
  if (!host) return;
  if (!badge_) {
    badge_ = Label::create();
    badge_->setFont(Font::systemFont(kFontSize));
    badge_->setTextAlignment(TextAlignment::Center);
    badge_->setClipsToBounds(true);
    host->addSubview(badge_);
  }
  badge_->setText(badgeValue_);
  badge_->setTextColor(badgeTextColor_);
  badge_->setBackgroundColor(badgeBGColor_);
  // Compares text, not a number: "00" still shows.
  badge_->setHidden(badgeValue_.empty() || (hideAtZero_ && badgeValue_ == "0"));
  // A round badge for one digit, a pill for more.
  const Size text = TextMeasure::sizeWithFont(badgeValue_, badge_->font());
  const double height = text.height + kPadding / 2;
  const double width = std::max(height, text.width + kPadding);
  // Centred on the host's right edge: text 7 by 14 on a host 30 wide gives a 17 by 17 badge at x
  // 21.5.
  badge_->setFrame({host->bounds().width() - width / 2, -kRise, width, height});
  badge_->setCornerRadius(height / 2);
}

}  // namespace ui
