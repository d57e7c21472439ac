#pragma once
// The edit menu: a row of items (copy, delete, ...) shown over a target rectangle of a view,
// as on a long press in a chat bubble. It shows only while the target's window has a first
// responder (the view that will act), stands in the window as a MenuView of buttons, and
// goes away when an item is tapped or it is hidden. Posts kWillShowMenuNotification and
// kDidHideMenuNotification.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class View;

struct MenuItem {
  std::string title;
  std::function<void()> action;
};

class MenuController {
 public:
  static constexpr const char* kWillShowMenuNotification = "ui.MenuControllerWillShowMenu";
  static constexpr const char* kDidHideMenuNotification = "ui.MenuControllerDidHideMenu";
  static constexpr double kHeight = 36;

  static MenuController& shared();

  const std::vector<MenuItem>& menuItems() const { return items_; }
  void setMenuItems(std::vector<MenuItem> items);
  // `rect` in `view`'s coordinates.
  void setTargetRect(Rect rect, const std::shared_ptr<View>& view);
  // False when it cannot show: no items, no target in a window, or no first responder there.
  bool setMenuVisible(bool visible, bool animated = false);
  bool isMenuVisible() const;
  // Where the menu stands, in window coordinates (empty while hidden).
  Rect menuFrame() const;
  // Taps the item with this title; false when the menu is hidden or has none.
  bool tapItem(const std::string& title);

  // Hidden, without items or target (tests).
  void reset();

 private:
  MenuController() = default;
  void hide();

  std::vector<MenuItem> items_;
  Rect targetRect_;
  std::weak_ptr<View> targetView_;
  std::shared_ptr<View> menuView_;
};

}  // namespace ui
