#pragma once
// The custom tab bar the tab shell lays over the system bar: one button per tab, selected
// on touch-down, with thin separators between neighbours.

#include <memory>
#include <vector>

#include "Tool/TabButtonHost.h"
#include "ui/View.h"

namespace ui {
class TabBarItem;
}

class IWTabBarDelegate;
class ZVTabBarButton;

class ZVTabBar : public ui::View, public TabButtonHost {
 public:
  static std::shared_ptr<ZVTabBar> create(ui::Rect frame = {});
  explicit ZVTabBar(ui::Rect frame = {});

  void setDelegate(std::weak_ptr<IWTabBarDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<IWTabBarDelegate> delegate() const { return delegate_.lock(); }
  const std::vector<std::shared_ptr<ZVTabBarButton>>& tabBarButtons() const { return tabBarButtons_; }
  std::shared_ptr<ZVTabBarButton> currentSelectedBtn() const { return currentSelectedBtn_.lock(); }

  // Adds the button of one tab; the first (or, right after a registration, the fourth) is selected.
  void addTabBarButton(std::shared_ptr<ui::TabBarItem> item);
  // The touch-down action of every button: tells the delegate, then moves the selection.
  void btnOnClick(ZVTabBarButton& button);
  void layoutSubviews() override;
  // The button whose tag is `index` among the bar's views.
  std::shared_ptr<ui::View> tabButtonAt(int index) const override;

 private:
  std::weak_ptr<IWTabBarDelegate> delegate_;
  std::vector<std::shared_ptr<ZVTabBarButton>> tabBarButtons_;
  std::weak_ptr<ZVTabBarButton> currentSelectedBtn_;
};
