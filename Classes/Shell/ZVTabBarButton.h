#pragma once
// One button of the custom tab bar: the tab's picture above its title, the selected
// picture and accent colour when selected. Its tag is its tab index.

#include <memory>

#include "ui/Button.h"

namespace ui {
class TabBarItem;
}

class ZVTabBarButton : public ui::Button {
 public:
  static std::shared_ptr<ZVTabBarButton> create(ui::Rect frame = {});
  explicit ZVTabBarButton(ui::Rect frame = {});

  const std::shared_ptr<ui::TabBarItem>& item() const { return item_; }
  // Shows the item's picture, selected picture and title.
  void setItem(std::shared_ptr<ui::TabBarItem> item);

  // A tab button never shows the highlighted state.
  void setHighlighted(bool highlighted) override;
  ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
  ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;

 private:
  std::shared_ptr<ui::TabBarItem> item_;
};
