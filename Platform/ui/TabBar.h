#pragma once
// The bar of tab buttons at the bottom of a tab bar controller, 49 points high. Its
// buttons are ordinary subviews: screens may remove them or cover the bar with their own.

#include <memory>
#include <optional>
#include <vector>

#include "ui/View.h"

namespace ui {

class Image;
class TabBarButton;
class TabBarDelegate;
class TabBarItem;

class TabBar : public View {
 public:
  static constexpr double kHeight = 49;

  static std::shared_ptr<TabBar> create(Rect frame = {});
  explicit TabBar(Rect frame = {});

  const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
  // Makes one button per item, replacing the buttons made before.
  void setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool animated = false);
  std::shared_ptr<TabBarItem> selectedItem() const { return selected_.lock(); }
  void setSelectedItem(const std::shared_ptr<TabBarItem>& item);
  void setDelegate(std::weak_ptr<TabBarDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<const Image>& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::shared_ptr<const Image> image) { backgroundImage_ = std::move(image); }
  const std::shared_ptr<const Image>& selectionIndicatorImage() const { return selectionImage_; }
  void setSelectionIndicatorImage(std::shared_ptr<const Image> image) { selectionImage_ = std::move(image); }
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }

  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override { return {size.width, kHeight}; }
  void inspect(InspectorLine& line) const override;

 private:
  friend class TabBarItem;
  void itemChanged(TabBarItem& item);
  void buttonTouched(TabBarButton& button);
  void refreshSelection();

  std::vector<std::shared_ptr<TabBarItem>> items_;
  std::vector<std::weak_ptr<TabBarButton>> buttons_;
  std::weak_ptr<TabBarItem> selected_;
  std::weak_ptr<TabBarDelegate> delegate_;
  std::shared_ptr<const Image> backgroundImage_;
  std::shared_ptr<const Image> selectionImage_;
  std::optional<Color> barTintColor_;
};

}  // namespace ui
