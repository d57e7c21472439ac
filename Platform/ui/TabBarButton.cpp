/*
 * Holds its item and reads it afresh at each inspection; the selected picture is used only if the
 * button is selected and the item has one.
 */
#include "ui/TabBarButton.h"

#include "ui/InspectorLine.h"
#include "ui/TabBarItem.h"

namespace ui {

TabBarButton::TabBarButton(std::shared_ptr<TabBarItem> item) : item_(std::move(item)) {}

void TabBarButton::inspect(InspectorLine& line) const {
  if (!item_->title().empty()) line.text(item_->title());
  line.image("image", isSelected() && item_->selectedImage() ? item_->selectedImage() : item_->image());
  Control::inspect(line);
  if (item_->badgeValue()) line.quotedValue("badge", *item_->badgeValue());
}

}  // namespace ui
