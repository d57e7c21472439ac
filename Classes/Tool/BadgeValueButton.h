#pragma once
// The red badge pinned to a tab button or any view: a count, a dot for the empty value,
// hidden without a value. Its size follows the text it shows.

#include <memory>
#include <optional>
#include <string>

#include "ui/Button.h"

namespace ui {
class ViewController;
}

class BadgeValueButton : public ui::Button {
 public:
  static std::shared_ptr<BadgeValueButton> create(ui::Rect frame = {});
  explicit BadgeValueButton(ui::Rect frame = {});

  // Nothing: hidden; empty: a dot; otherwise the text (a count, "99+" for many).
  const std::optional<std::string>& badgeValue() const { return badgeValue_; }
  void setBadgeValue(std::optional<std::string> value);
  // Point size of the title's system font.
  int font() const { return font_; }
  void setFont(int font);

  // Pins the badge to button `type` (0 to 3) of the custom tab bar of the controller's tab
  // shell; any other type does nothing.
  void badgeValueWithViewController(const ui::ViewController& controller, int type);
  // Removes the dots (badges of the empty value) from button `type` of the custom tab bar of
  // the controller's tab shell; badges with a count stay.
  static void removeDotsWithViewController(const ui::ViewController& controller, int type);
  // Pins the badge to a view: type 6 at (33, 7), 5 at the right edge, 4 left of the middle.
  void badgeValueWithView(const std::shared_ptr<ui::View>& view, int type);

 private:
  static constexpr int kDefaultFont = 11;

  bool hasCharacters() const { return badgeValue_ && !badgeValue_->empty(); }

  std::optional<std::string> badgeValue_;
  int font_ = kDefaultFont;
};
