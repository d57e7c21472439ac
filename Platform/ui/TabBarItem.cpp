/*
 * Stores what a tab shows and passes each edit made through these setters to the bar holding the
 * item. A setter saves the value before it calls changed(), so the bar reads the new one, and
 * setting an equal value notifies again.
 */
#include "ui/TabBarItem.h"

#include "ui/TabBar.h"

namespace ui {

std::shared_ptr<TabBarItem> TabBarItem::create(std::string title, std::shared_ptr<const Image> image,
                                               std::shared_ptr<const Image> selectedImage) {
  auto item = std::make_shared<TabBarItem>();
  item->title_ = std::move(title);
  item->image_ = std::move(image);
  item->selectedImage_ = std::move(selectedImage);
  return item;
}

void TabBarItem::changed() {
  // An item without a living bar just keeps the value.
  if (auto bar = bar_.lock()) bar->itemChanged(*this);
}

void TabBarItem::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}

void TabBarItem::setImage(std::shared_ptr<const Image> image) {
  image_ = std::move(image);
  changed();
}

void TabBarItem::setSelectedImage(std::shared_ptr<const Image> image) {
  selectedImage_ = std::move(image);
  changed();
}

void TabBarItem::setBadgeValue(std::optional<std::string> value) {
  badge_ = std::move(value);
  changed();
}

void TabBarItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  changed();
}

}  // namespace ui
