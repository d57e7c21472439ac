/*
 * Stores what one screen wants in the bar and tells the bar of each change. The setters end in
 * changed(), which has the bar rebuild its views if the item is attached to one; the bar sets and
 * clears that link in setItems().
 */
#include "ui/NavigationItem.h"

#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"

namespace ui {

std::shared_ptr<NavigationItem> NavigationItem::create(std::string title) {
  auto item = std::make_shared<NavigationItem>();
  item->title_ = std::move(title);
  return item;
}

void NavigationItem::changed() {
  // An item without a bar just keeps its values until a bar reads them. Items below the top report
  // too, since the back button's title comes from one of them.
  if (auto bar = bar_.lock()) bar->itemsChanged();
}

void NavigationItem::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
  titleView_ = std::move(view);
  changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
  // Replaces the whole list; null empties it, which lets the back button show again if nothing
  // else hides it.
  setLeftBarButtonItems(item ? std::vector{std::move(item)} : std::vector<std::shared_ptr<BarButtonItem>>{}, animated);
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  left_ = std::move(items);
  changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
  return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
  setRightBarButtonItems(item ? std::vector{std::move(item)} : std::vector<std::shared_ptr<BarButtonItem>>{}, animated);
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  right_ = std::move(items);
  changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
  back_ = std::move(item);
  changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool) {
  hidesBackButton_ = hides;
  changed();
}

}  // namespace ui
