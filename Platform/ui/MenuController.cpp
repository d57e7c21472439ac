/*
 * Builds a bar of buttons from the current items, places it by the target rectangle in the
 * target's window, and runs an item's action when its button is tapped. Items and target must be
 * set before the menu is shown. Taps come back through the shared controller by title, and hiding
 * goes through one method that posts the notification only if a menu was up.
 */
#include "ui/MenuController.h"

#include <algorithm>
#include <cmath>

#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextLayout.h"
#include "ui/Window.h"

namespace ui {

namespace {
constexpr double kItemPadding = 10;
constexpr double kGap = 5;

// The bar of item buttons standing in the window.
class MenuView : public View {
 public:
  using View::View;
};
}  // namespace

MenuController& MenuController::shared() {
  static MenuController controller;
  return controller;
}

void MenuController::setMenuItems(std::vector<MenuItem> items) {
  items_ = std::move(items);
  // The buttons are built when the menu is shown, so a visible one is rebuilt; with an empty list
  // it just stays hidden.
  if (isMenuVisible()) {
    hide();
    setMenuVisible(true);
  }
}

void MenuController::setTargetRect(Rect rect, const std::shared_ptr<View>& view) {
  targetRect_ = rect;
  targetView_ = view;
}

// Asks for the superview too, so a bar taken out of the window by other code counts as hidden.
bool MenuController::isMenuVisible() const { return menuView_ && menuView_->superview(); }

Rect MenuController::menuFrame() const { return isMenuVisible() ? menuView_->frame() : Rect{}; }

bool MenuController::setMenuVisible(bool visible, bool) {
  if (!visible) {
    hide();
    return true;
  }
  auto target = targetView_.lock();
  auto window = target ? target->window() : nullptr;
  // Nothing is posted or changed when the menu cannot be shown.
  if (items_.empty() || !window || !window->firstResponder()) return false;
  if (isMenuVisible()) hide();
  base::NotificationCenter::defaultCenter().post(kWillShowMenuNotification);
  auto menu = std::make_shared<MenuView>();
  menu->setBackgroundColor(Color::white(0.1, 0.9));
  menu->setCornerRadius(6);
  // Serves as the next button's left edge and, after the loop, as the width of the whole bar.
  double x = 0;
  Font font = Font::systemFont(14);
  for (const auto& item : items_) {
    double width = std::ceil(TextLayout::width(item.title, font)) + 2 * kItemPadding;
    auto button = Button::create(Button::Type::Custom, {x, 0, width, kHeight});
    button->setTitle(item.title);
    button->setTitleColor(Color::whiteColor());
    button->titleLabel()->setFont(font);
    std::string title = item.title;
    button->addAction([title](Control&) { MenuController::shared().tapItem(title); }, Control::TouchUpInside);
    menu->addSubview(button);
    x += width;
  }
  Rect rect = target->convertRectTo(targetRect_, nullptr);
  Rect screen = window->bounds();
  // Centres the bar on the target and keeps it on screen: 100 wide around 300 on a 320 screen, it
  // starts at 220, not 250. The inner max keeps the upper bound from falling below the lower,
  // which std::clamp requires, when the bar is wider than the screen.
  double left = std::clamp(rect.midX() - x / 2, screen.minX(), std::max(screen.minX(), screen.maxX() - x));
  // Above the target when there is room, else below it.
  double top = rect.minY() - kHeight - kGap;
  if (top < screen.minY() + 20) top = rect.maxY() + kGap;
  menu->setFrame({left, top, x, kHeight});
  window->addSubview(menu);
  menuView_ = menu;
  return true;
}

bool MenuController::tapItem(const std::string& title) {
  if (!isMenuVisible()) return false;
  auto it = std::find_if(items_.begin(), items_.end(), [&](const MenuItem& item) { return item.title == title; });
  if (it == items_.end()) return false;
  // Copied first and run after hiding, so the action may replace the items or show a new menu.
  auto action = it->action;
  hide();
  if (action) action();
  return true;
}

void MenuController::hide() {
  if (!isMenuVisible()) return;
  menuView_->removeFromSuperview();
  menuView_.reset();
  base::NotificationCenter::defaultCenter().post(kDidHideMenuNotification);
}

// Unlike hide, this posts no notification, and it forgets the items and target as well.
void MenuController::reset() {
  if (menuView_) menuView_->removeFromSuperview();
  menuView_.reset();
  items_.clear();
  targetView_.reset();
  targetRect_ = {};
}

}  // namespace ui
