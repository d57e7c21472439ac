#pragma once
// A bar button whose custom view carries a badge at its top-right corner: a small round
// label with a value, in a colour of the caller's choice. An empty value shows no badge,
// and neither does "0" while zeros are hidden (the default), so a caller can keep the
// badge set and show it only when it counts something.

#include <memory>
#include <string>

#include "ui/BarButtonItem.h"
#include "ui/Color.h"

namespace ui {

class Label;

class BadgeBarButtonItem : public BarButtonItem {
 public:
  static constexpr double kFontSize = 12;
  static constexpr double kPadding = 6;
  // How far the badge rises above the custom view's top edge.
  static constexpr double kRise = 4;

  static std::shared_ptr<BadgeBarButtonItem> create(std::shared_ptr<View> customView);
  BadgeBarButtonItem() = default;

  const std::string& badgeValue() const { return badgeValue_; }
  void setBadgeValue(std::string value);
  const Color& badgeBGColor() const { return badgeBGColor_; }
  void setBadgeBGColor(Color color);
  const Color& badgeTextColor() const { return badgeTextColor_; }
  void setBadgeTextColor(Color color);
  bool shouldHideBadgeAtZero() const { return hideAtZero_; }
  void setShouldHideBadgeAtZero(bool hide);

  // Whether the badge shows now.
  bool isBadgeShown() const;
  // The badge on the custom view; null before the first value.
  std::shared_ptr<Label> badge() const { return badge_; }

 private:
  void refreshBadge();

  std::string badgeValue_;
  Color badgeBGColor_ = Color::redColor();
  Color badgeTextColor_ = Color::whiteColor();
  bool hideAtZero_ = true;
  std::shared_ptr<Label> badge_;
};

}  // namespace ui
