#pragma once
// The bar at the top of a navigation stack: the top item's title (or title view), its
// left and right buttons, and a back button to the item below. Settings made on
// appearance() apply to every bar made afterwards, as the phone's appearance proxy does.

#include <memory>
#include <optional>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/View.h"

namespace ui {

class Button;
class Image;
class Label;
class NavigationController;
class NavigationItem;

class NavigationBar : public View {
 public:
  struct Appearance {
    std::shared_ptr<const Image> backgroundImage;
    std::shared_ptr<const Image> shadowImage;
    TextAttributes titleTextAttributes;
    std::optional<Size> titleShadowOffset;
    std::optional<Color> tintColor;
    std::optional<Color> barTintColor;
  };
  static constexpr double kHeight = 44;
  static constexpr double kMargin = 8;
  static constexpr const char* kDefaultBackTitle = "Back";

  // The settings for all bars; set once, before the bars are made.
  static Appearance& appearance();
  static void resetAppearance();

  static std::shared_ptr<NavigationBar> create(Rect frame = {});
  explicit NavigationBar(Rect frame = {});

  const std::shared_ptr<const Image>& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::shared_ptr<const Image> image) { backgroundImage_ = std::move(image); }
  const std::shared_ptr<const Image>& shadowImage() const { return shadowImage_; }
  void setShadowImage(std::shared_ptr<const Image> image) { shadowImage_ = std::move(image); }
  const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
  void setTitleTextAttributes(TextAttributes attributes);
  const std::optional<Size>& titleShadowOffset() const { return titleShadowOffset_; }
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }

  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);
  std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
  std::shared_ptr<NavigationItem> backItem() const;
  // The back button, shown when there is an item below the top one and the top one has
  // no left buttons and does not hide it. A touch pops the stack.
  std::shared_ptr<Button> backButton() const { return backButton_; }
  bool showsBackButton() const;
  std::shared_ptr<Label> titleLabel() const { return titleLabel_; }

  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override { return {size.width, kHeight}; }
  void inspect(InspectorLine& line) const override;

 private:
  friend class NavigationItem;
  friend class NavigationController;
  // Puts the top item's views into the bar again.
  void itemsChanged();

  std::shared_ptr<const Image> backgroundImage_;
  std::shared_ptr<const Image> shadowImage_;
  TextAttributes titleAttributes_;
  std::optional<Size> titleShadowOffset_;
  std::optional<Color> barTintColor_;
  std::vector<std::shared_ptr<NavigationItem>> items_;
  std::vector<std::shared_ptr<View>> shown_;  // the item views now in the bar
  std::vector<std::shared_ptr<View>> leftViews_;
  std::vector<std::shared_ptr<View>> rightViews_;
  std::shared_ptr<View> titleView_;
  std::shared_ptr<Button> backButton_;
  std::shared_ptr<Label> titleLabel_;
  std::weak_ptr<NavigationController> controller_;
};

}  // namespace ui
