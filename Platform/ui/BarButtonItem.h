#pragma once
// A button of a navigation bar: a title, a picture or a custom view, with its target and
// action. The bar shows the custom view, or a button the item makes for itself.

#include <memory>
#include <string>

#include "ui/TargetActions.h"

namespace ui {

class Button;
class Image;
class View;

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
 public:
  enum class Style { Plain, Bordered, Done };

  static std::shared_ptr<BarButtonItem> create(std::string title, Style style = Style::Plain);
  static std::shared_ptr<BarButtonItem> create(std::shared_ptr<const Image> image, Style style = Style::Plain);
  static std::shared_ptr<BarButtonItem> createWithCustomView(std::shared_ptr<View> view);
  BarButtonItem() = default;
  // Kinds of item add their own look (a badge) to the bar's view of it.
  virtual ~BarButtonItem() = default;

  // `method` takes nothing or the item.
  template <typename T, typename M>
  void addTarget(const std::shared_ptr<T>& target, M method) {
    actions_.add(target, method);
  }
  void addAction(std::function<void(BarButtonItem&)> action) { actions_.add(std::move(action)); }
  // What a touch on the item does: runs its actions when enabled.
  void sendAction();

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image);
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> view) { customView_ = std::move(view); }
  Style style() const { return style_; }
  void setStyle(Style style) { style_ = style; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // The view a bar shows for the item: the custom view, or the item's own button.
  std::shared_ptr<View> view();

 private:
  void refreshButton();

  TargetActions<BarButtonItem> actions_;
  std::string title_;
  std::shared_ptr<const Image> image_;
  std::shared_ptr<View> customView_;
  std::shared_ptr<Button> button_;
  Style style_ = Style::Plain;
  bool enabled_ = true;
  int tag_ = 0;
};

}  // namespace ui
